// A host's designed components (forms, data modules, frames) reach a
// script as a variable of their own class, with the components they own
// as members of that class; any other component is only a variable.
#include <gtest/gtest.h>

#include "platform/classes/component.h"
#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

// A data module as a host would design it.
class TReportModule : public TDataModule {
 public:
  using TDataModule::TDataModule;
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc =
        ClassDesc::Build<TReportModule>("TReportModule", &TDataModule::StaticClass()).Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }
};

// Stand-ins for the form classes of the windowing layer, known by name.
class TTestForm : public TComponent {
 public:
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc =
        ClassDesc::Build<TTestForm>("TCustomForm", &TComponent::StaticClass()).Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }
};

class TMainForm : public TTestForm {
 public:
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc =
        ClassDesc::Build<TMainForm>("TMainForm", &TTestForm::StaticClass()).Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }
};

// Owned components named `names`, in that order, with Tag 1, 2, ...
void AddOwned(TComponent& owner, std::initializer_list<const char*> names) {
  int tag = 0;
  for (const char* name : names) {
    auto* c = new TComponent(&owner);
    c->SetName(name);
    c->SetTag(++tag);
  }
}

TEST(DeclareComponentTest, DesignedModuleShowsItsOwnedComponentsAsMembers) {
  TReportModule report;
  report.SetName("Report");
  AddOwned(report, {"Header", "Footer"});
  TReportModule second;
  second.SetName("Second");
  AddOwned(second, {"Other"});

  testing::ScriptResult r = testing::RunScript(
      "begin\n"
      "  Print(Report.Header.Name + ' ' + IntToStr(Report.Footer.Tag));\n"
      "  Print(Second.Name);\n"
      "end.",
      [&](TfsScript& s) {
        s.DeclareClass(TComponent::StaticClass(), "TObject");
        s.DeclareComponent(report);
        // The class is known now: a second module of it adds no members.
        s.DeclareForm(second);
        TfsClassVariable* cls = s.FindClassItem("TReportModule");
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->AncestorName(), "TDataModule");
        EXPECT_EQ(cls->FindMember("Other"), nullptr);
      });
  ASSERT_TRUE(r.compiled) << r.error;
  EXPECT_EQ(r.runError, "");
  EXPECT_EQ(r.output, "Header 2\nSecond\n");
}

TEST(DeclareComponentTest, ASecondModuleOfADeclaredClassShowsItsOwnComponents) {
  TReportModule report;
  report.SetName("Report");
  AddOwned(report, {"Header"});
  TReportModule second;
  second.SetName("Second");
  AddOwned(second, {"Other", "Last"});

  testing::ScriptResult r = testing::RunScript(
      "begin\n"
      "  Print(Second.Other.Name + ' ' + IntToStr(Second.Last.Tag));\n"
      "  Second.Last.Tag := 9;\n"
      "  Print(Second.Last.Tag);\n"
      "end.",
      [&](TfsScript& s) {
        s.DeclareClass(TComponent::StaticClass(), "TObject");
        s.DeclareComponent(report);
        s.DeclareComponent(second);
      });
  ASSERT_TRUE(r.compiled) << r.error;
  EXPECT_EQ(r.runError, "");
  EXPECT_EQ(r.output, "Other 2\n9\n");
  EXPECT_EQ(second.FindComponent("Last")->Tag(), 9);

  // A name that neither the class nor the object has stays undeclared.
  testing::ScriptResult missing = testing::RunScript(
      "begin\n  Print(Second.Nowhere.Name);\nend.", [&](TfsScript& s) {
        s.DeclareClass(TComponent::StaticClass(), "TObject");
        s.DeclareComponent(report);
        s.DeclareComponent(second);
      });
  EXPECT_EQ(missing.error, "2:23: Undeclared identifier: 'Nowhere'");
}

TEST(DeclareComponentTest, AncestorFollowsTheKindOfDesignedComponent) {
  TMainForm form;
  form.SetName("MainForm");
  AddOwned(form, {"OkButton"});
  TComponent plain;
  plain.SetName("Plain");
  AddOwned(plain, {"Inner"});

  TfsScript s;
  s.DeclareComponent(form);
  s.DeclareComponent(plain);

  TfsClassVariable* formClass = s.FindClassItem("TMainForm");
  ASSERT_NE(formClass, nullptr);
  EXPECT_EQ(formClass->AncestorName(), "TForm");
  EXPECT_NE(formClass->FindMember("OkButton"), nullptr);
  // A component that is no form, data module or frame declares no class.
  EXPECT_EQ(s.FindClassItem("TComponent"), nullptr);
  TfsCustomVariable* var = s.FindItem("Plain");
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->TypeName(), "TComponent");
  EXPECT_EQ(var->ReadValue().ToInteger(), plain.Handle());
}

TEST(DeclareComponentTest, AMemberWhoseComponentWasFreedFailsCleanly) {
  TReportModule report;
  report.SetName("Report");
  AddOwned(report, {"Header"});
  testing::ScriptResult r = testing::RunScript(
      "begin\n"
      "  Print(Report.Header.Name);\n"
      "end.",
      [&](TfsScript& s) {
        s.DeclareClass(TComponent::StaticClass(), "TObject");
        s.DeclareComponent(report);
        delete report.FindComponent("Header");
      });
  ASSERT_TRUE(r.compiled) << r.error;
  EXPECT_EQ(r.output, "");
  EXPECT_NE(r.runError, "");
}

}  // namespace
}  // namespace kx
