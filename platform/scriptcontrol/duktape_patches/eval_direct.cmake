# Every eval a script function calls runs as a direct eval: in the
# caller's scope and with the caller's this, however the call was written
# ((0, eval)(code), var f = eval; f(code), eval.call(this, code)). JScript
# knows no indirect eval, and scripts that reach eval through a variable
# expect their own this. A call from native code (a callback of a
# built-in) stays a global eval.
kx_duk_replace(duk_source duktape.c
"\tact_caller = duk_hthread_get_activation_for_level(thr, level);\n"
"\tact_caller = duk_hthread_get_activation_for_level(thr, level);
\tif (act_caller != NULL && DUK_ACT_GET_FUNC(act_caller) != NULL && DUK_HOBJECT_IS_COMPFUNC(DUK_ACT_GET_FUNC(act_caller))) {
\t\tact_eval->flags |= DUK_ACT_FLAG_DIRECT_EVAL;
\t}
")
