/*
 * Lays a text into an edit mask, giving one output character per mask place. Parse turns the mask
 * into places and flags, then a Layer starts with the literals drawn and blanks elsewhere. The
 * save flag picks the path: WithLiterals matches the text to the mask stretch by stretch, while
 * FillSlots hands its characters to the open places.
 */
#include "platform/format/edit_mask.h"

#include <vector>

namespace kx {

namespace {

constexpr char kDefaultBlank = '_';

struct Place {
  bool literal = false;
  char text = ' ';  // the literal's character
};

struct ParsedMask {
  std::vector<Place> places;
  bool saveLiterals = true;
  bool fromRight = false;
  char blank = kDefaultBlank;
};

bool IsSlot(char c) { return std::string_view("LlAaCc09#").find(c) != std::string_view::npos; }

// The save flag and the blank character are the last four characters
// ";x;y" when the ';' are not escaped.
std::string_view SplitFields(std::string_view editMask, ParsedMask& m) {
  const std::size_t n = editMask.size();
  // A backslash in the save position would escape the last ';', so it rules this form out.
  // "00/00;0;*" splits into the mask "00/00", literals not saved and '*' as the blank.
  if (n >= 4 && editMask[n - 2] == ';' && editMask[n - 4] == ';' && editMask[n - 3] != '\\' &&
      (n == 4 || editMask[n - 5] != '\\')) {
    m.saveLiterals = editMask[n - 3] != '0';
    m.blank = editMask[n - 1];
    return editMask.substr(0, n - 4);
  }
  if (n >= 2 && editMask[n - 2] == ';' && (n == 2 || editMask[n - 3] != '\\')) {
    m.saveLiterals = editMask[n - 1] != '0';
    return editMask.substr(0, n - 2);
  }
  return editMask;
}

ParsedMask Parse(std::string_view editMask, const FormatSettings& settings) {
  ParsedMask m;
  const std::string_view mask = SplitFields(editMask, m);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '\\') {
      // A backslash at the very end has no character to protect and adds no place.
      if (++i < mask.size()) m.places.push_back({true, mask[i]});
    } else if (c == '!') {
      m.fromRight = true;
    } else if (c == '>' || c == '<') {
      // letter case applies to typing, not to laying a text in
    } else if (c == ':') {
      m.places.push_back({true, settings.TimeSeparator});
    } else if (c == '/') {
      m.places.push_back({true, settings.DateSeparator});
    } else {
      m.places.push_back({!IsSlot(c), c});
    }
  }
  return m;
}

// out_ and the mask's places share their indexes. The mask is held by reference and must outlive
// the layer.
class Layer {
 public:
  explicit Layer(const ParsedMask& m) : mask_(m) {
    for (const Place& p : m.places) out_ += p.literal ? p.text : ' ';
  }

  // Lays `part` into places [from, to), from the left or from the right.
  void Fill(std::size_t from, std::size_t to, std::string_view part) {
    if (!mask_.fromRight) {
      for (std::size_t i = from, j = 0; i < to && j < part.size(); ++i, ++j) Put(i, part[j]);
    } else {
      // Filling backwards loses what does not fit at the front: "1234" in three places gives
      // "234", against "123" from the left.
      std::size_t j = part.size();
      for (std::size_t i = to; i > from && j > 0;) Put(--i, part[--j]);
    }
  }

  // Every place that is not a literal, in order, takes the next character.
  void FillSlots(std::string_view value) {
    const std::size_t n = mask_.places.size();
    if (!mask_.fromRight) {
      std::size_t j = 0;
      for (std::size_t i = 0; i < n && j < value.size(); ++i)
        if (!mask_.places[i].literal) Put(i, value[j++]);
    } else {
      // The mask "!00-00" with "123" gives " 1-23"; without the '!' it gives "12-3 ".
      std::size_t j = value.size();
      for (std::size_t i = n; i > 0 && j > 0;)
        if (!mask_.places[--i].literal) Put(i, value[--j]);
    }
  }

  std::string Text() const { return out_; }

 private:
  // The blank character shows as a blank, also when the text brings it.
  void Put(std::size_t at, char c) { out_[at] = c == mask_.blank ? ' ' : c; }

  const ParsedMask& mask_;
  std::string out_;
};

// Returns the number of places when no literal is left, which WithLiterals takes as the last
// stretch.
std::size_t NextLiteral(const ParsedMask& m, std::size_t from) {
  while (from < m.places.size() && !m.places[from].literal) ++from;
  return from;
}

std::string WithLiterals(const ParsedMask& m, std::string_view value) {
  Layer layer(m);
  const std::size_t n = m.places.size();
  std::size_t start = 0;
  std::size_t literal = NextLiteral(m, 0);
  if (literal == 0 && n > 0 && (value.empty() || value[0] != m.places[0].text)) return layer.Text();
  while (true) {
    if (literal == n) {
      layer.Fill(start, n, value);
      break;
    }
    // For the mask "00/00" and the text "1/23", '/' is found at 1, so "1" goes to places 0 and 1
    // and "23" stays for places 3 and 4, giving "1 /23".
    const std::size_t found = value.find(m.places[literal].text);
    if (found == std::string_view::npos) {
      layer.Fill(start, literal, value);
      break;
    }
    layer.Fill(start, literal, value.substr(0, found));
    // The literal is skipped in the text because the layer has already drawn it.
    value.remove_prefix(found + 1);
    if (value.empty()) break;
    start = literal + 1;
    literal = NextLiteral(m, start);
  }
  return layer.Text();
}

}  // namespace

std::string FormatMaskText(std::string_view editMask, std::string_view value, const FormatSettings& settings) {
  const ParsedMask m = Parse(editMask, settings);
  if (m.saveLiterals) return WithLiterals(m, value);
  Layer layer(m);
  layer.FillSlots(value);
  return layer.Text();
}

}  // namespace kx
