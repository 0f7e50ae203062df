# What a build says about where it came from, written at every build (cmake -P):
# the commit it was built from, whether the tree had changes that commit does
# not hold, and the commit's time, which stands for the build's time so that the
# same commit gives the same bytes on any day.
#
#   cmake -DSOURCE_DIR=... -DVERSION=1.0.0 -DOUTPUT_DIR=... -P identity.cmake
#
# OUTPUT_DIR/identity.txt    key=value lines, read by the other release steps
# OUTPUT_DIR/identity.h      the same for the resource compiler
#
# Each file is rewritten only when its contents change, so that a build of the
# same commit relinks nothing. Outside a git checkout the commit is "unknown"
# and the time is SOURCE_DATE_EPOCH, or 0.
cmake_minimum_required(VERSION 3.25)

foreach(input SOURCE_DIR VERSION OUTPUT_DIR)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "identity.cmake: -D${input}=... is needed")
  endif()
endforeach()

function(git output)
  execute_process(COMMAND git -C "${SOURCE_DIR}" ${ARGN}
    OUTPUT_VARIABLE answer ERROR_QUIET RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    set(answer "")
  endif()
  set(${output} "${answer}" PARENT_SCOPE)
endfunction()

git(commit rev-parse --verify HEAD)
if(commit STREQUAL "")
  set(commit unknown)
  set(short unknown)
  set(modified 0)
  set(time "$ENV{SOURCE_DATE_EPOCH}")
  if(time STREQUAL "")
    set(time 0)
  endif()
else()
  git(short rev-parse --short=7 HEAD)
  git(time log -1 --format=%ct HEAD)
  # Changes to tracked files only: a file git does not know is not part of
  # any build until it is added.
  git(changes status --porcelain --untracked-files=no)
  if(changes STREQUAL "")
    set(modified 0)
  else()
    set(modified 1)
  endif()
endif()

# 1.0.0+abc1234, or 1.0.0+abc1234.modified: the version with the commit as
# build metadata.
set(product_version "${VERSION}+${short}")
if(modified)
  string(APPEND product_version ".modified")
endif()

function(write_if_changed file contents)
  file(WRITE "${file}.new" "${contents}")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
write_if_changed("${OUTPUT_DIR}/identity.txt" "version=${VERSION}
commit=${commit}
short=${short}
modified=${modified}
time=${time}
product_version=${product_version}
")

set(header "// Written by release/identity.cmake at every build; read by the version resource.
#define KIVO_COMMIT \"${commit}\"
#define KIVO_PRODUCT_VERSION \"${product_version}\"
#define KIVO_COMMENTS \"Built from commit ${commit}\"
")
if(modified)
  string(APPEND header "#define KIVO_PRIVATE_BUILD \"Built with changes that commit ${short} does not hold\"\n")
endif()
write_if_changed("${OUTPUT_DIR}/identity.h" "${header}")
