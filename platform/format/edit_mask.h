// FormatMaskText: a text laid into an edit mask of the window library.
//
//   edit mask -> mask [';' save ';' blank]   save: '0' keeps no literals
//                (the text is typed without them); blank: the character of
//                empty places, '_' unless given (shown as a blank here)
//   mask characters:
//     L l  letter (required, optional)    A a  letter or digit
//     C c  any character                  0 9  digit (required, optional)
//     #    digit or sign, optional        :    the locale's time separator
//     /    the locale's date separator    \x   x as a literal
//     !    fill from the right            > <  upper / lower case from
//                                              here on, <> neither
//   any other character is a literal.
//
// With literals saved, the text is expected to carry them: each stretch of
// the text up to the next literal of the mask fills the places before that
// literal (cut or padded); a text that misses a literal fills the stretch
// it reaches and the rest stays blank, as does the whole mask when the
// mask begins with a literal the text does not. Without, the text's
// characters fill the places one by one, literals inserted. The text is
// not validated against the places and keeps its letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"

namespace kx {

std::string FormatMaskText(std::string_view editMask, std::string_view value, const FormatSettings& settings);

}  // namespace kx
