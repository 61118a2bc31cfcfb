# The plug-in's VST 3 client is the framework's own wrapper source with six
# patches of ours, applied in this order:
# - juce-vst3-private-state.patch checks the size field of the framework's
#   private record behind the saved state before using it, and reads only
#   records as the framework writes them;
# - juce-vst3-process-without-allocation.patch gives the wrapper its own copy
#   of the shared VST 3 helpers in which a process call no longer copies (and
#   so allocates) a channel map;
# - juce-vst3-host-buffer-shapes.patch processes host buses that carry more
#   channels than their arrangement, and blocks longer than the host's
#   promised maximum, in pieces of that maximum, and takes null bus arrays and
#   negative channel counts for buses it cannot use;
# - juce-vst3-factory-per-call.patch gives every GetPluginFactory call a
#   complete factory of its own, so racing first calls are safe;
# - juce-vst3-host-call-answers.patch answers the calls of a careless host as
#   the SDK's own classes do: indices, directions and counts out of range, null
#   pointers, state streams in pieces or broken, sample sizes and block sizes
#   it was not set up for;
# - juce-vst3-finite-host-values.patch keeps a host's NaN parameter value
#   away from the parameters, on the process road and through the controller.
# The patched copies are compiled in place of the module's source; nothing
# else of the framework changes.

find_program(PATCH_PROGRAM patch REQUIRED)

set(_juce_client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_wrapper_source "${_juce_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(_common_header "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
set(_wrapper_patches
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-private-state.patch"
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-process-without-allocation.patch"
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-host-buffer-shapes.patch"
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-factory-per-call.patch"
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-host-call-answers.patch"
    "${CMAKE_CURRENT_SOURCE_DIR}/patches/juce-vst3-finite-host-values.patch")
set(_patched_dir "${CMAKE_CURRENT_BINARY_DIR}/patched-vst3-client")
set(_patched_entry "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set(_patched_wrapper "${_patched_dir}/VST3/juce_VST3_Wrapper.cpp")

set(_apply_patches)
foreach(_patch IN LISTS _wrapper_patches)
    list(APPEND _apply_patches COMMAND ${PATCH_PROGRAM} --quiet --forward --fuzz=0 -p1 -d "${_patched_dir}" -i "${_patch}")
endforeach()

add_custom_command(
    OUTPUT "${_patched_wrapper}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_patched_dir}/VST3"
    COMMAND ${CMAKE_COMMAND} -E copy "${_wrapper_source}" "${_common_header}" "${_patched_dir}/VST3"
    ${_apply_patches}
    DEPENDS "${_wrapper_source}" "${_common_header}" ${_wrapper_patches}
    COMMENT "Patching the framework's VST 3 wrapper"
    VERBATIM)

file(WRITE "${_patched_entry}.in" "#include \"VST3/juce_VST3_Wrapper.cpp\"\n")
configure_file("${_patched_entry}.in" "${_patched_entry}" COPYONLY)

# The wrapper target takes the module's sources through this interface
# library; swap the module's VST 3 entry for the patched one.
get_target_property(_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER _client_sources EXCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list(APPEND _client_sources "${_patched_entry}")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${_client_sources})

# The wrapper's own relative includes ("../utility/...") resolve against the
# module's VST3 folder.
set_source_files_properties("${_patched_entry}" PROPERTIES
    OBJECT_DEPENDS "${_patched_wrapper}"
    INCLUDE_DIRECTORIES "${_juce_client_dir}/VST3")

# In sanitizer and fuzzing trees the module's instrumentation refers to
# runtimes that only the executable loading it carries, so the framework's
# no-undefined rule for the module is lifted there.
if(TOVALEN_SANITIZE OR TOVALEN_BUILD_FUZZERS)
    target_link_options(TovalenHalvane_VST3 PRIVATE "-Wl,-z,undefs")
endif()
