# An unbounded repeat of a group (x*, x+, x{n,}) ends an iteration that
# consumed no input: that iteration fails and the repeat stops before it,
# with the captures of the iterations before. Duktape loops back after an
# empty iteration, so /()*/, /(a*)*/ or /(a|)+/ recurse until the
# executor's recursion limit ("regexp executor recursion limit").
#
# The compiler brackets the loop body with two opcodes: ITER_START keeps
# the input position in a slot of its own behind the capture slots (one
# per loop of the pattern, restored on backtracking like a capture) and
# ITER_PROGRESS fails when the position has not moved since. With x+ or
# x{n,} the last required copy of x is the loop body, entered first
# through ITER_FIRST, which leaves no position, so a required iteration
# may still match empty. The bytecode header carries the number of loop
# slots after that of the capture slots; only the capture slots make the
# result array.
kx_duk_replace(duk_source duktape.c
"#define DUK_REOP_ASSERT_NOT_WORD_BOUNDARY 19\n"
"#define DUK_REOP_ASSERT_NOT_WORD_BOUNDARY 19
#define DUK_REOP_ITER_START               20
#define DUK_REOP_ITER_PROGRESS            21
#define DUK_REOP_ITER_FIRST               22
")
kx_duk_replace(duk_source duktape.c
"\tduk_uint32_t steps_limit;\n};\n\nstruct duk_re_compiler_ctx {"
"\tduk_uint32_t steps_limit;
\tduk_uint32_t nsaved_captures; /* saved[] slots of captures; the loop slots follow */
};

struct duk_re_compiler_ctx {")
kx_duk_replace(duk_source duktape.c
"\tduk_uint32_t nranges; /* internal temporary value, used for char classes */\n"
"\tduk_uint32_t nranges; /* internal temporary value, used for char classes */
\tduk_uint32_t loop_marks; /* unbounded repeats of complex atoms emitted so far */
")
kx_duk_replace(duk_source duktape.c
"\t\t\t\t\t/* reuse last emitted atom for remaining 'infinite' quantifier */

\t\t\t\t\tif (re_ctx->curr_token.qmin == 0) {
\t\t\t\t\t\t/* Special case: original qmin was zero so there is nothing
\t\t\t\t\t\t * to repeat.  Emit an atom copy but jump over it here.
\t\t\t\t\t\t */
\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_JUMP);
\t\t\t\t\t\tduk__append_jump_offset(re_ctx, atom_code_length);
\t\t\t\t\t\tduk__append_slice(re_ctx,
\t\t\t\t\t\t                  (duk_uint32_t) atom_start_offset,
\t\t\t\t\t\t                  (duk_uint32_t) atom_code_length);
\t\t\t\t\t}
\t\t\t\t\tif (re_ctx->curr_token.greedy) {
\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_SPLIT2); /* prefer jump */
\t\t\t\t\t} else {
\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_SPLIT1); /* prefer direct */
\t\t\t\t\t}
\t\t\t\t\tduk__append_jump_offset(re_ctx, -atom_code_length - 1); /* -1 for opcode */
"
"\t\t\t\t\t{
\t\t\t\t\t\t/* A loop iteration that consumed nothing fails, so the loop ends:
\t\t\t\t\t\t *     x*:  JUMP L2; L1: ITER_START k; x; ITER_PROGRESS k; L2: SPLIT L1
\t\t\t\t\t\t *     x+:  ITER_FIRST k; JUMP L2; L1: ITER_START k; L2: x; ITER_PROGRESS k; SPLIT L1
\t\t\t\t\t\t * With qmin > 0 the last required copy is the loop body; its first
\t\t\t\t\t\t * pass, through ITER_FIRST, has no start position and may match empty.
\t\t\t\t\t\t */
\t\t\t\t\t\tduk_uint32_t mark = re_ctx->loop_marks++;
\t\t\t\t\t\tduk_uint32_t body_start;
\t\t\t\t\t\tduk_int32_t body_length;

\t\t\t\t\t\tif (re_ctx->curr_token.qmin == 0) {
\t\t\t\t\t\t\tbody_start = (duk_uint32_t) DUK__RE_BUFLEN(re_ctx);
\t\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_ITER_START);
\t\t\t\t\t\t\tduk__append_u32(re_ctx, mark);
\t\t\t\t\t\t\tduk__append_slice(re_ctx,
\t\t\t\t\t\t\t                  (duk_uint32_t) atom_start_offset,
\t\t\t\t\t\t\t                  (duk_uint32_t) atom_code_length);
\t\t\t\t\t\t} else {
\t\t\t\t\t\t\tduk_uint32_t start_length;
\t\t\t\t\t\t\tduk_uint32_t entry_length;

\t\t\t\t\t\t\tbody_start = (duk_uint32_t) DUK__RE_BUFLEN(re_ctx) - (duk_uint32_t) atom_code_length;
\t\t\t\t\t\t\tstart_length = duk__insert_u32(re_ctx, body_start, mark);
\t\t\t\t\t\t\tstart_length += duk__insert_u32(re_ctx, body_start, DUK_REOP_ITER_START);
\t\t\t\t\t\t\tentry_length = duk__insert_jump_offset(re_ctx, body_start, (duk_int32_t) start_length);
\t\t\t\t\t\t\tentry_length += duk__insert_u32(re_ctx, body_start, DUK_REOP_JUMP);
\t\t\t\t\t\t\tentry_length += duk__insert_u32(re_ctx, body_start, mark);
\t\t\t\t\t\t\tentry_length += duk__insert_u32(re_ctx, body_start, DUK_REOP_ITER_FIRST);
\t\t\t\t\t\t\tbody_start += entry_length;
\t\t\t\t\t\t}
\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_ITER_PROGRESS);
\t\t\t\t\t\tduk__append_u32(re_ctx, mark);
\t\t\t\t\t\tbody_length = (duk_int32_t) (DUK__RE_BUFLEN(re_ctx) - body_start);
\t\t\t\t\t\tif (re_ctx->curr_token.greedy) {
\t\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_SPLIT2); /* prefer jump */
\t\t\t\t\t\t} else {
\t\t\t\t\t\t\tduk__append_reop(re_ctx, DUK_REOP_SPLIT1); /* prefer direct */
\t\t\t\t\t\t}
\t\t\t\t\t\tduk__append_jump_offset(re_ctx, -body_length - 1); /* -1 for opcode */
\t\t\t\t\t\tif (re_ctx->curr_token.qmin == 0) {
\t\t\t\t\t\t\tbody_start += duk__insert_u32(re_ctx, body_start, DUK_REOP_JUMP);
\t\t\t\t\t\t\tduk__insert_jump_offset(re_ctx, body_start, body_length);
\t\t\t\t\t\t}
\t\t\t\t\t}
")
# Loop slots are counted in pairs so the total stays even as the
# executor expects.
kx_duk_replace(duk_source duktape.c
"\tduk__insert_u32(&re_ctx, 0, (re_ctx.captures + 1) * 2);\n"
"\tduk__insert_u32(&re_ctx, 0, (re_ctx.loop_marks + 1U) & ~1U);
\tduk__insert_u32(&re_ctx, 0, (re_ctx.captures + 1) * 2);
")
kx_duk_replace(duk_source duktape.c
"\tre_ctx.nsaved = duk__bc_get_u32(&re_ctx, &pc);\n"
"\tre_ctx.nsaved = duk__bc_get_u32(&re_ctx, &pc);
\tre_ctx.nsaved_captures = re_ctx.nsaved;
\tre_ctx.nsaved += duk__bc_get_u32(&re_ctx, &pc);
")
kx_duk_replace(duk_source duktape.c
"\t\tfor (i = 0; i < re_ctx.nsaved; i += 2) {\n"
"\t\tfor (i = 0; i < re_ctx.nsaved_captures; i += 2) {\n")
kx_duk_replace(duk_source duktape.c
"\t\tcase DUK_REOP_WIPERANGE: {\n"
"\t\tcase DUK_REOP_ITER_START:
\t\tcase DUK_REOP_ITER_FIRST: {
\t\t\t/* Where this loop iteration began, for its ITER_PROGRESS (none for
\t\t\t * a required one); the old value comes back on backtracking into
\t\t\t * an earlier iteration.
\t\t\t */
\t\t\tduk_uint32_t idx;
\t\t\tconst duk_uint8_t *old;
\t\t\tconst duk_uint8_t *sub_sp;

\t\t\tidx = re_ctx->nsaved_captures + duk__bc_get_u32(re_ctx, &pc);
\t\t\tif (idx >= re_ctx->nsaved) {
\t\t\t\tgoto internal_error;
\t\t\t}
\t\t\told = re_ctx->saved[idx];
\t\t\tre_ctx->saved[idx] = (op == DUK_REOP_ITER_START) ? sp : NULL;
\t\t\tsub_sp = duk__match_regexp(re_ctx, pc, sp);
\t\t\tif (sub_sp) {
\t\t\t\tsp = sub_sp;
\t\t\t\tgoto match;
\t\t\t}
\t\t\tre_ctx->saved[idx] = old;
\t\t\tgoto fail;
\t\t}
\t\tcase DUK_REOP_ITER_PROGRESS: {
\t\t\tduk_uint32_t idx;

\t\t\tidx = re_ctx->nsaved_captures + duk__bc_get_u32(re_ctx, &pc);
\t\t\tif (idx >= re_ctx->nsaved) {
\t\t\t\tgoto internal_error;
\t\t\t}
\t\t\tif (sp == re_ctx->saved[idx]) {
\t\t\t\tgoto fail;
\t\t\t}
\t\t\tbreak;
\t\t}
\t\tcase DUK_REOP_WIPERANGE: {\n")
