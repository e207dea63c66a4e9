# The regular-expression matcher asks the script control's timeout check
# every 65536 steps. A pattern that backtracks without end (/(a+)+b/ on a
# long run of a's) runs inside one call of the matcher, where the
# interpreter's interrupt never comes; Duktape would stop it only at its
# step limit of a billion steps, tens of seconds later. With this it ends
# at the script timeout as a runaway loop does: the interpreter's
# interrupt is due at once, so a catch block cannot swallow the stop.
kx_duk_replace(duk_source duktape.c
"\t\tre_ctx->steps_count++;\n"
"\t\tre_ctx->steps_count++;
#if defined(DUK_USE_EXEC_TIMEOUT_CHECK)
\t\tif ((re_ctx->steps_count & 0xffffUL) == 0 && DUK_USE_EXEC_TIMEOUT_CHECK(re_ctx->thr->heap->heap_udata)) {
\t\t\tre_ctx->thr->interrupt_init = 0;
\t\t\tre_ctx->thr->interrupt_counter = 0;
\t\t\tDUK_ERROR_RANGE(re_ctx->thr, \"execution timeout\");
\t\t\tDUK_WO_NORETURN(return NULL;);
\t\t}
#endif
")
