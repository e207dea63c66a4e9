# kestrix_plugin_options(TARGET) gives a shared library the link rules of a
# Kestrix plug-in. The build of this project uses it for its own plug-ins;
# the installed package config hands it to third parties.
# - Code is compiled with hidden visibility, and the version script
#   (plugin.map beside this file) exports RegisterPlugIn alone, also hiding
#   what static libraries linked in would export, so two plug-ins in one
#   host never see each other's symbols.
# - The linker keeps RegisterPlugIn (--undefined), which pulls in from the
#   static libraries exactly what it needs, without whole archives.
# - No symbol may stay undefined, so a missing library fails the build, not
#   the host's load.
set(KESTRIX_PLUGIN_MAP "${CMAKE_CURRENT_LIST_DIR}/plugin.map")

function(kestrix_plugin_options target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                             LINK_DEPENDS "${KESTRIX_PLUGIN_MAP}")
  target_link_options(${target} PRIVATE "LINKER:--undefined=RegisterPlugIn"
                      "LINKER:--version-script=${KESTRIX_PLUGIN_MAP}" "LINKER:--no-undefined")
endfunction()
