# eval() hands its source to the JScript layer's pre-pass first
# (jscript_engine.cpp, kx_duk_eval_source), as added code is: conditional
# compilation, trailing commas in array literals and the other source
# rewrites apply to eval'd text too, with the engine's conditional state.
# The hook replaces the string at index 0 or throws a SyntaxError.
kx_duk_replace(duk_source duktape.c
"\th = duk_get_hstring_notsymbol(thr, 0);
\tif (!h) {
\t\t/* Symbol must be returned as is, like any non-string values. */
\t\treturn 1; /* return arg as-is */
\t}
"
"\th = duk_get_hstring_notsymbol(thr, 0);
\tif (!h) {
\t\t/* Symbol must be returned as is, like any non-string values. */
\t\treturn 1; /* return arg as-is */
\t}
\t{
\t\textern void kx_duk_eval_source(duk_hthread *thr);
\t\tkx_duk_eval_source(thr);
\t\th = duk_require_hstring(thr, 0);
\t}
")
