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

# `o.m(args) = v`, which JScript takes as a property put with arguments
# (`d.Item(k) = v`), is a run-time ReferenceError in Duktape. When the
# target of an assignment is the call compiled just before it, the call
# is undone (made a NOP), v is compiled as one more argument, and the
# control's put helper (a global under a hidden name, see PutCall in
# duk_dispatch.cpp) is called with the method value as `this`; it raises
# JScript's "Illegal assignment" for anything but a host object's method.
kx_duk_replace(duk_source duktape.c
  "DUK_LOCAL void duk__expr_led(duk_compiler_ctx *comp_ctx, duk_ivalue *left, duk_ivalue *res) {"
  "/* o.m(args) = v as a host object's property put; false, changing nothing,
 * unless `left` is the result of the call emitted last. */
DUK_LOCAL duk_bool_t kx__compile_put_call(duk_compiler_ctx *comp_ctx, duk_ivalue *left, duk_ivalue *res, duk_small_uint_t rbp) {
	duk_int_t pc = duk__get_current_pc(comp_ctx);
	duk_compiler_instr *call;
	duk_small_uint_t op;
	duk_regconst_t reg_cs, nargs, rc_helper;

	if (left->t != DUK_IVAL_PLAIN || left->x1.t != DUK_ISPEC_REGCONST || pc < 1) {
		return 0;
	}
	call = duk__get_instr_ptr(comp_ctx, pc - 1);
	op = (duk_small_uint_t) DUK_DEC_OP(call->ins);
	if (op < DUK_OP_CALL0 || op > DUK_OP_CALL15 ||
	    (op & (DUK_BC_CALL_FLAG_CONSTRUCT | DUK_BC_CALL_FLAG_CALLED_AS_EVAL)) != 0) {
		return 0;
	}
	reg_cs = (duk_regconst_t) DUK_DEC_BC(call->ins);
	nargs = (duk_regconst_t) DUK_DEC_A(call->ins);
	if (reg_cs != left->x1.regconst || nargs >= 255) {
		return 0;
	}
	call->ins = DUK_ENC_OP(DUK_OP_NOP);
	DUK__SETTEMP_CHECKMAX(comp_ctx, reg_cs + 2 + nargs + 1);
	duk__expr_toforcedreg(comp_ctx, res, rbp, reg_cs + 2 + nargs);
	duk__emit_a_bc(comp_ctx, DUK_OP_LDREG, reg_cs + 1, reg_cs);
	duk_push_literal(comp_ctx->thr, DUK_HIDDEN_SYMBOL(\"kxPutCall\"));
	rc_helper = duk__getconst(comp_ctx);
	duk__emit_a_bc(comp_ctx, DUK_OP_GETVAR, reg_cs, rc_helper);
	duk__emit_a_bc(comp_ctx, DUK_OP_CALL0, nargs + 1, reg_cs);
	DUK__SETTEMP(comp_ctx, reg_cs + 1);
	duk__ivalue_regconst(res, reg_cs);
	return 1;
}

DUK_LOCAL void duk__expr_led(duk_compiler_ctx *comp_ctx, duk_ivalue *left, duk_ivalue *res) {")
kx_duk_replace(duk_source duktape.c
  "\t\t} else {\n\t\t\t/* No support for lvalues returned from new or function call expressions."
  "\t\t} else if (kx__compile_put_call(comp_ctx, left, res, args_rbp)) {\n\t\t\t/* o.m(args) = v: a host object's property put with arguments. */\n\t\t} else {\n\t\t\t/* No support for lvalues returned from new or function call expressions.")
