# Host objects in JScript read a property where the script reads one and
# call a method where it calls one, which a Proxy's get trap alone cannot
# tell apart: `d.Count` and `d.Add(k, v)` reach it the same way. Duktape
# compiles every call through a property (`o.m(...)`, `o[k](...)`) to its
# own opcode; the executor names the base object of that lookup to the
# control (kx_duk_property_call, duk_dispatch.cpp) for the one lookup, and
# the trap of a host object asks whether it is that base.
#
# A host object is callable (`d('key')` calls its default member), so its
# Proxy has a function as target; typeof still answers "object" for it and
# its class stays Object, as for every other object of the host.
#
# The two hooks are defined in duk_dispatch.cpp.
# (The lines of the executor's macro end in backslashes, which the
# replacement cannot spell: each change stays on the line it joins.)
kx_duk_replace(duk_source duktape.c "duk_tval *tv__targ;"
  "duk_tval *tv__targ; kx_duk_property_call(thr->heap->heap_udata, DUK_TVAL_IS_OBJECT((barg)) ? (void *) DUK_TVAL_GET_OBJECT((barg)) : NULL);")
kx_duk_replace(duk_source duktape.c "tv__targ = DUK_GET_TVAL_NEGIDX(thr, -1);"
  "kx_duk_property_call(thr->heap->heap_udata, NULL); tv__targ = DUK_GET_TVAL_NEGIDX(thr, -1);")
kx_duk_replace(duk_source duktape.c
  "DUK_EXTERNAL duk_idx_t duk_push_proxy(duk_hthread *thr, duk_uint_t proxy_flags) {"
  "/* Host objects of the script control (duk_dispatch.cpp). */
void kx_duk_property_call(void *udata, void *base);
duk_ret_t kx_duk_host_object_call(duk_context *ctx);

/* The target of a host object of the script control: its call function. */
DUK_LOCAL duk_bool_t kx__is_host_call_target(duk_hobject *target) {
	return target != NULL && DUK_HOBJECT_IS_NATFUNC(target) &&
	       ((duk_hnatfunc *) target)->func == kx_duk_host_object_call;
}

DUK_EXTERNAL duk_idx_t duk_push_proxy(duk_hthread *thr, duk_uint_t proxy_flags) {")
# Its class stays Object ("[object Object]"), callable all the same.
kx_duk_replace(duk_source duktape.c
  "\t\tflags |= DUK_HOBJECT_CLASS_AS_FLAGS(DUK_HOBJECT_CLASS_FUNCTION) | DUK_HOBJECT_FLAG_SPECIAL_CALL;"
  "\t\tflags |= DUK_HOBJECT_CLASS_AS_FLAGS(kx__is_host_call_target(h_target) ? DUK_HOBJECT_CLASS_OBJECT : DUK_HOBJECT_CLASS_FUNCTION) | DUK_HOBJECT_FLAG_SPECIAL_CALL;")
kx_duk_replace(duk_source duktape.c
  "\t\tif (DUK_HOBJECT_IS_CALLABLE(obj)) {\n\t\t\tstridx = DUK_STRIDX_LC_FUNCTION;\n\t\t} else {\n\t\t\tstridx = DUK_STRIDX_LC_OBJECT;"
  "\t\tif (DUK_HOBJECT_IS_CALLABLE(obj) &&\n\t\t    !(DUK_HOBJECT_IS_PROXY(obj) && kx__is_host_call_target(((duk_hproxy *) obj)->target))) {\n\t\t\tstridx = DUK_STRIDX_LC_FUNCTION;\n\t\t} else {\n\t\t\tstridx = DUK_STRIDX_LC_OBJECT;")
