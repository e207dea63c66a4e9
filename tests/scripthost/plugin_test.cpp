/*
 * Drives the plug-in through its COM interface as a host would, with a fake host that records the
 * calls it gets. PluginInit builds the shared plug-in state from files in the plug-in folder,
 * events then pass through the script to the host, and BeforeUnload takes the state down again.
 * The files must therefore exist before PluginInit, and the log is read after BeforeUnload. The
 * other tests need no host: they cover the identity getters and the reference count at
 * registration.
 */
#include "scripthost/TambrelMain.h"

#include <gtest/gtest.h>

#include "scripthost/PluginState.h"
#include "tests/scripthost/test_support.h"

namespace kx::tambrel {
namespace {

using test::FakeHost;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::string Text(const BStr& text) { return WideToUtf8(text.View()); }

TEST(TKXTestPlugIn, LifecycleInTheContractsOrder) {
  TempDir dir;
  WriteFile(dir.File("a.js"), "function EventRaised(t, d) { KX.DoAction(t, d); return 1; }\n");
  WriteFile(dir.File("Tambrel.config"), "[x]\nName=A\nLanguage=JScript\nFileName=a.js\n");
  // The window 0 0 keeps the entries of loading and of events, which have higher levels, out of
  // the log, so the line count below stays small.
  WriteFile(dir.File("Tambrel.log"), "0 0\r\n");
  ComPtr<FakeHost> host(new FakeHost(dir.Slashed()));
  ComPtr<IKXPlugIn> plugin(new TKXTestPlugIn);

  plugin->PluginInit(host.Get());
  EXPECT_EQ(host->pluginDirCalls, 4) << "three paths, then the script's file name";
  // A reference to the shared state, so the checks after BeforeUnload see the members being
  // cleared.
  const TPluginState& state = PluginState();
  EXPECT_EQ(state.ConfigPath, dir.File("Tambrel.config"));
  EXPECT_EQ(state.LogPath, dir.File("Tambrel.log"));
  EXPECT_EQ(state.IniPath, dir.File("Tambrel.ini"));
  ASSERT_TRUE(state.ScriptHost && state.Log && state.ExtLang);

  // The out value must stay as it was, even though the script returns 1.
  BStr unchanged(u"kept");
  const BStr type(u"Tick"), data(u"1");
  plugin->EventRaised(type.Get(), data.Get(), unchanged.Out());
  EXPECT_EQ(Text(unchanged), "kept");
  plugin->BeforeUnload();
  // The script also gets the start and the end of the plug-in as events, with "auto" as data, and
  // passes them on like the Tick between them.
  EXPECT_EQ(host->calls, (std::vector<std::pair<std::string, std::string>>{
                             {"PluginInit", "auto"}, {"Tick", "1"}, {"BeforeUnload", "auto"}}));
  EXPECT_FALSE(state.ScriptHost || state.Log || state.ExtLang || state.Host);
  EXPECT_EQ(test::CrLfLines(ReadFile(dir.File("Tambrel.log"))).size(), 3u);  // window, PluginInit, BeforeUnload
  // The test wrote no ini file, so the plug-in made this one.
  EXPECT_TRUE(test::fs::exists(dir.File("Tambrel.ini")));

  // Calls after the end, a second BeforeUnload, or a PluginInit without a
  // host find nothing to do.
  plugin->PluginInit(nullptr);
  EXPECT_FALSE(state.ScriptHost || state.Log);
  host->calls.clear();
  plugin->EventRaised(type.Get(), data.Get(), unchanged.Out());
  plugin->PluginConfigure(nullptr);
  plugin->BeforeUnload();
  EXPECT_TRUE(host->calls.empty());
}

TEST(TKXTestPlugIn, IdentityAnswersInEveryStateAndFreesTheOldValue) {
  ComPtr<IKXPlugIn> plugin(new TKXTestPlugIn);
  struct Case {
    // Pointers to members let one loop cover the five getters, which share a signature.
    void (IKXPlugIn::*query)(BSTR*);
    const char* value;
  } const cases[] = {
      {&IKXPlugIn::GetID, "{D33A4C0E-D3E9-4043-B235-10D360E08F90}"},
      {&IKXPlugIn::GetName, "Kestrix Scripting Plug-in"},
      {&IKXPlugIn::GetVersion, "0.1.1.1"},
      {&IKXPlugIn::GetHomepage, "none"},
      {&IKXPlugIn::GetMinHostVersion, "5.0.2"},
  };
  for (const Case& c : cases) {
    BStr value(u"an old value the callee frees");
    (plugin.Get()->*c.query)(value.Out());
    EXPECT_EQ(Text(value), c.value);
  }
  struct Language {
    const char16_t* name;
    // The language name is matched exactly: "Russian" with a capital falls back to the English
    // text, as does an empty name.
    bool russian;
  } const languages[] = {{u"russian", true},  {u"ukrainian", true}, {u"belarusian", true},
                         {u"Russian", false}, {u"english", false},  {u"", false}};
  for (const Language& language : languages) {
    const BStr name(language.name);
    BStr value;
    plugin->GetDescription(name.Get(), value.Out());
    EXPECT_EQ(Text(value), language.russian
                               ? "Плагин для KX, для управления с помощью скриптов (JScript, VBScript)"
                               : "Kestrix Scripting Plug-in (JScript, VBScript)");
  }
}

TEST(TKXTestPlugIn, RegisterPlugInStoresOneReference) {
  IKXPlugIn* plugin = nullptr;
  RegisterPlugInWith(&plugin, [] { return ComPtr<IKXPlugIn>(new TKXTestPlugIn); });
  ASSERT_NE(plugin, nullptr);
  ComPtr<IKXPlugIn> viaQuery;
  ASSERT_EQ(plugin->QueryInterface(IID_IKXPlugIn, reinterpret_cast<void**>(viaQuery.Out())), S_OK);
  EXPECT_EQ(viaQuery.Get(), plugin);
  // The query added a reference of its own; it must be given back first, or the count below would
  // be 1.
  viaQuery.Reset();
  // Zero shows that registration left exactly one reference with the caller. This call also ends
  // the object, so the pointer must not be used afterwards.
  EXPECT_EQ(plugin->Release(), 0u);
}

}  // namespace
}  // namespace kx::tambrel
