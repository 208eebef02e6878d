# Runs kestrabo-models over the generated models: `info` on every .vox
# file and `build` on the manifest must succeed; a truncated copy of a model
# and a file that is not a model must each be refused with exit code 3.
file(GLOB_RECURSE voxes ${MODELS}/*.vox)
list(LENGTH voxes count)
if(count LESS 30)
  message(FATAL_ERROR "expected the generated models in ${MODELS}, found ${count} .vox files")
endif()

foreach(vox ${voxes})
  execute_process(COMMAND ${TOOL} info ${vox} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "info ${vox} exited ${rc}: ${err}")
  endif()
  if(NOT out MATCHES "size: [0-9]+ x [0-9]+ x [0-9]+" OR NOT out MATCHES "voxels: [1-9][0-9]*"
     OR NOT out MATCHES "colours: [1-9]")
    message(FATAL_ERROR "info ${vox} printed no size, voxel count or colours:\n${out}")
  endif()
endforeach()

execute_process(COMMAND ${TOOL} build ${MODELS}/manifest.toml RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build of the default manifest exited ${rc}: ${err}")
endif()

file(MAKE_DIRECTORY ${WORK})
list(GET voxes 0 first)
execute_process(COMMAND head -c 100 ${first} OUTPUT_FILE ${WORK}/truncated.vox)
execute_process(COMMAND ${TOOL} info ${WORK}/truncated.vox RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 3 OR NOT err MATCHES "truncated.vox: .*(truncated|past the end)")
  message(FATAL_ERROR "a truncated model gave exit ${rc} and '${err}'; expected 3 and the file and fault named")
endif()

execute_process(COMMAND ${TOOL} info ${MODELS}/manifest.toml RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 3 OR NOT err MATCHES "manifest.toml: not a .vox file")
  message(FATAL_ERROR "a non-model file gave exit ${rc} and '${err}'; expected 3")
endif()

execute_process(COMMAND ${TOOL} info RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "info without a file gave exit ${rc}; expected 2")
endif()
