# A named function expression also declares its name in the scope around
# it, as a function declaration does (hoisted, a closure of its own):
# JScript runs `f = function g() {}` with `g` callable from the start of
# that scope, and users' scripts call such functions by that name.
kx_duk_replace(duk_source duktape.c
"\tif (flags & DUK__FUNC_FLAG_PUSHNAME_PASS1) {
\t\tDUK_ASSERT(comp_ctx->curr_func.h_name != NULL);"
"\tif (flags == 0 && comp_ctx->curr_func.h_name != NULL) {
\t\tduk_uarridx_t kx_n = (duk_uarridx_t) duk_get_length(thr, old_func.decls_idx);
\t\tduk_push_hstring(thr, comp_ctx->curr_func.h_name);
\t\tduk_put_prop_index(thr, old_func.decls_idx, kx_n);
\t\tduk_push_int(thr, (duk_int_t) (DUK_DECL_TYPE_FUNC + (fnum << 8)));
\t\tduk_put_prop_index(thr, old_func.decls_idx, kx_n + 1);
\t}
\tif (flags & DUK__FUNC_FLAG_PUSHNAME_PASS1) {
\t\tDUK_ASSERT(comp_ctx->curr_func.h_name != NULL);")
