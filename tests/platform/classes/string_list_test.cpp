// TStringList: sorting and searching, duplicates, index and sorted-list
// errors, name=value lines, objects on lines, change events, Assign, files
// and streams. Where a case settles a rule of the platform's string list
// (Find's index, dupIgnore's answer, Names of a line without '=', which
// operations a sorted list refuses), the expectation was obtained by
// running the platform's own string list.
#include "platform/classes/string_list.h"
#include "tests/platform/classes/string_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

using testing::Lines;
using testing::LinesOf;

void Fill(TStrings& list, const Lines& lines) { testing::AddLines(list, lines); }

// The message of what `f` throws as E, or "" when it throws nothing.
template <class E, class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return "";
}

TEST(StringListTest, SortedListFindsAndInsertsInOrder) {
  TStringList list;
  Fill(list, {"b", "a", "C", "B"});
  list.SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "B", "C"}));  // case ignored; equal lines keep their order

  const struct {
    std::string text;
    bool found;
    int index;
  } finds[] = {{"b", true, 1}, {"c", true, 3}, {"A", true, 0}, {"0", false, 0}, {"bb", false, 3}, {"z", false, 4}};
  for (const auto& f : finds) {
    int index = -1;
    EXPECT_EQ(list.Find(f.text, index), f.found) << f.text;
    EXPECT_EQ(index, f.index) << f.text;
  }
  EXPECT_EQ(list.IndexOf("c"), 3);
  EXPECT_EQ(list.IndexOf("bb"), -1);

  EXPECT_EQ(list.Add("Ab"), 1);
  EXPECT_EQ(list.Add("zz"), 5);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "Ab", "b", "B", "C", "zz"}));
}

TEST(StringListTest, DuplicatesDecideWhatAddingAPresentLineDoes) {
  TStringList list;
  list.SetSorted(true);
  Fill(list, {"a", "b"});

  EXPECT_EQ(list.Add("A"), 0);  // dupIgnore, the default: the present line's index
  EXPECT_EQ(list.Count(), 2);

  list.SetDuplicates(TDuplicates::dupError);
  EXPECT_EQ(ErrorOf<EStringListError>([&] { list.Add("B"); }), "String list does not allow duplicates");
  EXPECT_EQ(list.Count(), 2);

  list.SetDuplicates(TDuplicates::dupAccept);
  EXPECT_EQ(list.Add("B"), 1);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "B", "b"}));
  int index = -1;
  EXPECT_TRUE(list.Find("b", index));
  EXPECT_EQ(index, 1);  // the first of the equal lines

  // Unsorted lists take everything.
  TStringList plain;
  plain.SetDuplicates(TDuplicates::dupError);
  Fill(plain, {"x", "x"});
  EXPECT_EQ(plain.Count(), 2);
}

TEST(StringListTest, CaseSensitivityChangesComparisonAndResorts) {
  TStringList list;
  Fill(list, {"b", "A", "a", "B"});
  EXPECT_EQ(list.IndexOf("a"), 1);
  list.SetSorted(true);
  list.SetCaseSensitive(true);
  EXPECT_EQ(LinesOf(list), (Lines{"A", "B", "a", "b"}));  // byte order
  EXPECT_EQ(list.IndexOf("a"), 2);
  EXPECT_EQ(list.IndexOf("Ab"), -1);
  list.SetCaseSensitive(false);
  int index = -1;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(LinesOf(list), (Lines{"A", "a", "B", "b"}));
}

// Case is ignored by folding to lower case: "[" and "_" sort before the
// letters (as fpc's string lists and the locale comparison order them),
// equal lines keep their order, and accented letters fold too.
TEST(StringListTest, SortOrderFoldsToLowerCase) {
  const Lines lines = {"b", "\xC3\xA9t\xC3\xA9", "A", "_x", "[", "Zeta", "\xC3\x89T\xC3\x89z", "a", "1", "~", "\xC3\xA9"};
  TStringList list;
  Fill(list, lines);
  list.Sort();
  EXPECT_EQ(LinesOf(list), (Lines{"1", "[", "_x", "A", "a", "b", "Zeta", "~", "\xC3\xA9",
                                  "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89z"}));
}

// Lines that agree in their first eight bytes, differ only in case, hold
// NUL bytes or are prefixes of each other are ordered as a plain
// comparison of the whole texts orders them, with and without case.
TEST(StringListTest, SortOrdersWholeTextsBeyondTheirFirstBytes) {
  const Lines lines = {"abcdefghZ", "ABCDEFGHa", "abcdefgh", "abcdefg", std::string("a\0b", 3),
                       "a", "", "ABCDEFGHIJ", "abcdefghij", "b", "B", std::string("a\0", 2)};
  for (const bool caseSensitive : {false, true}) {
    SCOPED_TRACE(caseSensitive ? "case-sensitive" : "ignoring case");
    TStringList list;
    list.SetCaseSensitive(caseSensitive);
    Fill(list, lines);
    list.Sort();
    Lines expected = lines;
    std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      if (caseSensitive) return CompareStr(a, b) < 0;
      std::string la = a, lb = b;
      for (char& c : la) c = AsciiLowerChar(c);
      for (char& c : lb) c = AsciiLowerChar(c);
      return la < lb;
    });
    EXPECT_EQ(LinesOf(list), expected);
  }
}

TEST(StringListTest, SortedListRefusesPlacingLinesWithoutLosingAny) {
  TStringList list;
  Fill(list, {"a", "b", "c"});
  list.SetSorted(true);
  const std::string sorted = "Operation not allowed on sorted list";
  EXPECT_EQ(ErrorOf<EStringListError>([&] { list.Insert(0, "x"); }), sorted);
  EXPECT_EQ(ErrorOf<EStringListError>([&] { list.InsertObject(0, "x", nullptr); }), sorted);
  EXPECT_EQ(ErrorOf<EStringListError>([&] { list.SetStrings(0, "x"); }), sorted);
  EXPECT_EQ(ErrorOf<EStringListError>([&] { list.Move(0, 2); }), sorted);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
  list.Exchange(0, 2);  // allowed, as on the platform
  EXPECT_EQ(LinesOf(list), (Lines{"c", "b", "a"}));
  list.Sort();          // a list that says it is sorted is left as it is
  EXPECT_EQ(list.Strings(0), "c");
}

TEST(StringListTest, IndexErrorsNameTheIndexAndChangeNothing) {
  TStringList list;
  Fill(list, {"a", "b"});
  const struct {
    const char* what;
    std::function<void()> call;
    int index;
  } cases[] = {
      {"Strings", [&] { list.Strings(2); }, 2},
      {"Strings -1", [&] { list.Strings(-1); }, -1},
      {"SetStrings", [&] { list.SetStrings(5, "x"); }, 5},
      {"Objects", [&] { list.Objects(2); }, 2},
      {"SetObjects", [&] { list.SetObjects(7, nullptr); }, 7},
      {"Names", [&] { list.Names(3); }, 3},
      {"Delete", [&] { list.Delete(-1); }, -1},
      {"Insert", [&] { list.Insert(3, "x"); }, 3},
      {"Move from", [&] { list.Move(2, 0); }, 2},
      {"Move to", [&] { list.Move(0, 2); }, 2},
      {"Exchange", [&] { list.Exchange(0, 5); }, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EStringListError>(c.call), "List index out of bounds (" + std::to_string(c.index) + ")")
        << c.what;
  }
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
  list.Insert(2, "c");  // at Count: appends
  list.Insert(0, "z");
  EXPECT_EQ(LinesOf(list), (Lines{"z", "a", "b", "c"}));
}

TEST(StringListTest, MoveAndExchangeCarryObjects) {
  TObject x, y;
  TStringList list;
  list.AddObject("x", &x);
  list.Add("-");
  list.AddObject("y", &y);
  list.Move(0, 2);
  EXPECT_EQ(LinesOf(list), (Lines{"-", "y", "x"}));
  EXPECT_EQ(list.Objects(2), &x);
  list.Move(2, 0);
  EXPECT_EQ(LinesOf(list), (Lines{"x", "-", "y"}));
  list.Exchange(0, 2);
  EXPECT_EQ(LinesOf(list), (Lines{"y", "-", "x"}));
  EXPECT_EQ(list.Objects(0), &y);
  EXPECT_EQ(list.IndexOfObject(&x), 2);
  EXPECT_EQ(list.IndexOfObject(nullptr), 1);
  TObject other;
  EXPECT_EQ(list.IndexOfObject(&other), -1);
}

TEST(StringListTest, NamesAndValues) {
  TStringList list;
  Fill(list, {"a=1", "B=2", "c", "=4", "d=e=f", "e="});
  const struct {
    int index;
    std::string name, value;
  } lines[] = {{0, "a", "1"}, {1, "B", "2"}, {2, "", ""}, {3, "", "4"}, {4, "d", "e=f"}, {5, "e", ""}};
  for (const auto& l : lines) {
    EXPECT_EQ(list.Names(l.index), l.name) << l.index;
    EXPECT_EQ(list.ValueFromIndex(l.index), l.value) << l.index;
  }
  EXPECT_EQ(list.Values("A"), "1");  // names ignore case
  EXPECT_EQ(list.Values("d"), "e=f");
  EXPECT_EQ(list.Values("c"), "");   // a line without '=' has no name
  EXPECT_EQ(list.Values(""), "4");
  EXPECT_EQ(list.Values("zz"), "");
  EXPECT_EQ(list.IndexOfName("b"), 1);
  EXPECT_EQ(list.IndexOfName("c"), -1);
  EXPECT_EQ(list.IndexOfName("e"), 5);

  list.SetValues("b", "x");
  EXPECT_EQ(list.Strings(1), "b=x");  // the line takes the name as written now
  list.SetValues("new", "y");
  EXPECT_EQ(list.Strings(6), "new=y");
  list.SetValues("A", "");
  EXPECT_EQ(list.IndexOfName("a"), -1);
  EXPECT_EQ(list.Count(), 6);
  list.SetValues("missing", "");  // deleting what is not there does nothing
  EXPECT_EQ(list.Count(), 6);

  TStringList empty;
  empty.SetValues("key", "v");
  EXPECT_EQ(LinesOf(empty), Lines{"key=v"});
  EXPECT_EQ(empty.Names(0), "key");
  EXPECT_EQ(empty.IndexOfName("key"), 0);
}

TEST(StringListTest, ObjectsFreedElsewhereRaiseInsteadOfDangling) {
  TStringList list;
  auto gone = std::make_unique<TObject>();
  list.AddObject("gone", gone.get());
  const ObjectHandle handle = gone->Handle();
  gone.reset();
  EXPECT_THROW(list.Objects(0), EAccessViolation);
  EXPECT_EQ(list.ObjectHandleAt(0), handle);  // a script still gets the stale handle
  // A new object at the freed address is not the old entry.
  auto fresh = std::make_unique<TObject>();
  EXPECT_EQ(list.IndexOfObject(fresh.get()), -1);
  TStringList copy;
  copy.Assign(list);  // copying a stale entry touches no memory
  EXPECT_EQ(copy.ObjectHandleAt(0), handle);
}

// Counts destructions, to see what an owning list frees.
struct Counted : TObject {
  explicit Counted(int& freed) : freed_(freed) {}
  ~Counted() override { ++freed_; }
  int& freed_;
};

TEST(StringListTest, OwningListFreesObjectsExactlyOnce) {
  int freed = 0;
  {
    TStringList list;
    list.SetOwnsObjects(true);
    list.AddObject("a", new Counted(freed));
    list.AddObject("b", new Counted(freed));
    list.AddObject("c", new Counted(freed));
    list.AddObject("d", new Counted(freed));
    auto* shared = new Counted(freed);
    list.AddObject("e", shared);

    list.Delete(0);
    EXPECT_EQ(freed, 1);
    list.SetObjects(0, new Counted(freed));  // the replaced object goes
    EXPECT_EQ(freed, 2);
    list.Move(0, 1);  // moving frees nothing
    list.Exchange(0, 2);
    EXPECT_EQ(freed, 2);
    delete shared;  // freed by someone else: the list must not free it again
    EXPECT_EQ(freed, 3);
    list.Delete(3);
    EXPECT_EQ(freed, 3);
  }
  EXPECT_EQ(freed, 6);  // the three left go with the list

  int kept = 0;
  Counted stays(kept);
  {
    TStringList list;  // not owning, the default
    list.AddObject("x", &stays);
    list.Clear();
  }
  EXPECT_EQ(kept, 0);
}

TEST(StringListTest, AssignCopiesLinesAndObjects) {
  TObject o;
  TStringList source;
  source.AddObject("b", &o);
  source.Add("a");
  TStringList dest;
  dest.Add("old");
  dest.Assign(source);
  EXPECT_EQ(LinesOf(dest), (Lines{"b", "a"}));
  EXPECT_EQ(dest.Objects(0), &o);

  dest.Assign(dest);  // to itself: nothing is lost
  EXPECT_EQ(LinesOf(dest), (Lines{"b", "a"}));

  TStringList sorted;
  sorted.SetSorted(true);
  sorted.Assign(source);  // a sorted destination sorts what it receives
  EXPECT_EQ(LinesOf(sorted), (Lines{"a", "b"}));

  TPersistent other;
  EXPECT_EQ(ErrorOf<EConvertError>([&] { dest.Assign(other); }), "Cannot assign a TPersistent to a TStringList");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { other.Assign(dest); }), "Cannot assign a TStringList to a TPersistent");
  EXPECT_EQ(ErrorOf<EConvertError>([&] { dest.AssignFrom(nullptr); }), "Cannot assign a nil to a TStringList");
  EXPECT_EQ(LinesOf(dest), (Lines{"b", "a"}));
}

TEST(StringListTest, CustomSortOrdersByTheCallersRule) {
  TStringList list;
  Fill(list, {"ccc", "a", "bb", "dd"});
  list.CustomSort([](TStringList& l, int a, int b) {
    return static_cast<int>(l.Strings(a).size()) - static_cast<int>(l.Strings(b).size());
  });
  EXPECT_EQ(LinesOf(list), (Lines{"a", "bb", "dd", "ccc"}));  // stable for equal keys

  // An inconsistent rule (a script's) may give any order, but never more
  // or fewer lines, and never a crash.
  TStringList many;
  for (int i = 0; i < 200; ++i) many.Add(std::to_string(i % 17));
  unsigned state = 1;
  many.CustomSort([&](TStringList&, int, int) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % 3) - 1;
  });
  EXPECT_EQ(many.Count(), 200);
  std::vector<std::string> sorted = LinesOf(many);
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) expected.push_back(std::to_string(i % 17));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// Records the events a list raises.
struct EventLog {
  std::string events;
  static void Changing(void* self, TObject*) { static_cast<EventLog*>(self)->events += "<"; }
  static void Changed(void* self, TObject* sender) {
    static_cast<EventLog*>(self)->events += dynamic_cast<TStringList*>(sender) ? ">" : "?";
  }
  void Watch(TStringList& list) {
    list.SetOnChanging({this, reinterpret_cast<MethodHandler::Code>(&Changing)});
    list.SetOnChange({this, reinterpret_cast<MethodHandler::Code>(&Changed)});
  }
};

TEST(StringListTest, ChangeEventsSurroundChangesAndCollapseInUpdates) {
  TStringList list;
  EventLog log;
  log.Watch(list);
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(log.events, "<><>");

  log.events.clear();
  list.BeginUpdate();
  list.BeginUpdate();
  list.SetText("x\ny\nz");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(log.events, "<");
  list.EndUpdate();
  EXPECT_EQ(log.events, "<>");

  log.events.clear();
  list.SetCommaText("c,b,a");  // one change, however many lines
  list.SetSorted(true);
  EXPECT_EQ(log.events, "<><>");

  log.events.clear();
  EXPECT_THROW(list.Delete(9), EStringListError);
  list.Clear();
  list.Clear();  // nothing to clear: no change
  EXPECT_EQ(log.events, "<>");
}

using test::TempFile;

TEST(StringListTest, FilesReadAnyLineBreakAndWriteLf) {
  TempFile file;
  file.Write("one\r\ntwo\nthree\rfour\r\n\xE9t\xE9");
  TStringList list;
  list.Add("old");
  list.LoadFromFile(file.Path());
  EXPECT_EQ(LinesOf(list), (Lines{"one", "two", "three", "four", "\xE9t\xE9"}));

  list.Delete(0);
  list.SaveToFile(file.Path());  // replaces the file
  EXPECT_EQ(file.Read(), "two\nthree\nfour\n\xE9t\xE9\n");

  list.Clear();
  list.SaveToFile(file.Path());
  EXPECT_EQ(file.Read(), "");

  TStringList none;
  none.Add("kept");
  EXPECT_THROW(none.LoadFromFile(file.Path() + ".missing"), EFOpenError);
  EXPECT_THROW(none.LoadFromFile(std::filesystem::temp_directory_path().string()), EFOpenError);  // a folder
  EXPECT_EQ(LinesOf(none), Lines{"kept"});
  EXPECT_THROW(none.SaveToFile("/nonexistent-dir/x.txt"), EFCreateError);
}

TEST(StringListTest, StreamsReadFromThePositionAndWriteAtIt) {
  TMemoryStream stream("skip|a\r\nb");
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(stream);
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
  EXPECT_EQ(stream.Position(), stream.Size());

  TMemoryStream out("0123456789");
  out.SetPosition(2);
  list.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), "01a\nb\n6789");
}

}  // namespace
}  // namespace kx
