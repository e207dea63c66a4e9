# A named function expression also declares its name in the scope around
# it, as a function declaration does (hoisted, a closure of its own):
# JScript runs `f = function g() {}` with `g` callable from the start of
# that scope, and users' scripts call such functions by that name. Only
# users' code is compiled so (kx_duk_jscript_source in jscript_engine.cpp):
# the layer's own script files are written to ECMAScript's rules. Inside
# such a function its name is that declared function too, not a binding
# of the expression's own.
kx_duk_replace(duk_source duktape.c
"\tif (flags & DUK__FUNC_FLAG_PUSHNAME_PASS1) {
\t\tDUK_ASSERT(comp_ctx->curr_func.h_name != NULL);"
"\t{
\t\textern duk_bool_t kx_duk_jscript_source(duk_hthread *thr);
\t\tif (flags == 0 && comp_ctx->curr_func.h_name != NULL && kx_duk_jscript_source(thr)) {
\t\t\tduk_uarridx_t kx_n = (duk_uarridx_t) duk_get_length(thr, old_func.decls_idx);
\t\t\tduk_push_hstring(thr, comp_ctx->curr_func.h_name);
\t\t\tduk_put_prop_index(thr, old_func.decls_idx, kx_n);
\t\t\tduk_push_int(thr, (duk_int_t) (DUK_DECL_TYPE_FUNC + (fnum << 8)));
\t\t\tduk_put_prop_index(thr, old_func.decls_idx, kx_n + 1);
\t\t}
\t}
\tif (flags & DUK__FUNC_FLAG_PUSHNAME_PASS1) {
\t\tDUK_ASSERT(comp_ctx->curr_func.h_name != NULL);")
kx_duk_replace(duk_source duktape.c
"\tcomp_ctx->curr_func.is_namebinding =
\t    !(flags & (DUK__FUNC_FLAG_GETSET | DUK__FUNC_FLAG_METDEF |
\t               DUK__FUNC_FLAG_DECL)); /* no name binding for: declarations, objlit getset, objlit method def */"
"\tcomp_ctx->curr_func.is_namebinding =
\t    !(flags & (DUK__FUNC_FLAG_GETSET | DUK__FUNC_FLAG_METDEF |
\t               DUK__FUNC_FLAG_DECL)); /* no name binding for: declarations, objlit getset, objlit method def */
\t{
\t\textern duk_bool_t kx_duk_jscript_source(duk_hthread *thr);
\t\tif (kx_duk_jscript_source(thr)) {
\t\t\tcomp_ctx->curr_func.is_namebinding = 0;
\t\t}
\t}")
