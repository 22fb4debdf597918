# The viewer pages' shared script, built from the npm packages pinned in
# tools/viewer (installed by `make viewer-deps`), goes into the program as a
# generated source; tessaline-viewer.js in the build folder is the same
# bytes, for the tests. Without Node or the packages everything else builds,
# and the programs say that this build writes no viewer pages.
set(viewer_tools ${PROJECT_SOURCE_DIR}/tools/viewer)
set(runtime_data ${CMAKE_CURRENT_BINARY_DIR}/viewer_runtime_data.cpp)
find_program(TESSALINE_NODE NAMES node nodejs)
if(TESSALINE_NODE AND EXISTS ${viewer_tools}/node_modules/.installed)
  set(TESSALINE_VIEWER ON CACHE INTERNAL "")
  add_custom_command(
    OUTPUT ${runtime_data} ${CMAKE_BINARY_DIR}/tessaline-viewer.js
    COMMAND ${TESSALINE_NODE} ${viewer_tools}/make_runtime.js ${CMAKE_BINARY_DIR}/tessaline-viewer.js ${runtime_data}
    DEPENDS ${viewer_tools}/make_runtime.js ${viewer_tools}/viewer.js ${viewer_tools}/package-lock.json
    COMMENT "Building the viewer pages' script from tools/viewer/node_modules"
    VERBATIM)
else()
  set(TESSALINE_VIEWER OFF CACHE INTERNAL "")
  message(STATUS "Viewer pages: not built (needs Node.js and `make viewer-deps`); everything else is")
  file(WRITE ${runtime_data}.new
    "#include \"formats/viewer/viewer_runtime.h\"\n\nnamespace tessaline {\n\n"
    "std::vector<std::string_view> ViewerRuntimeParts() { return {}; }\n\n}  // namespace tessaline\n")
  file(COPY_FILE ${runtime_data}.new ${runtime_data} ONLY_IF_DIFFERENT)
endif()
target_sources(tessaline_formats PRIVATE ${runtime_data})
