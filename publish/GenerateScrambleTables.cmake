# Writes the C++ header of the scrambling tables from scramble-tables.json, the one file
# that the tour player reads too. Run as: cmake -DINPUT=<json> -DOUTPUT=<header> -P <this>
# Refuses tables the player could not reverse: the permutation must be a non-identity
# permutation of 0..25 and every mask byte must be 1..255.

file(READ "${INPUT}" json)

function(read_table name out)
  string(JSON type ERROR_VARIABLE error TYPE "${json}" ${name})
  if(error OR NOT type STREQUAL "ARRAY")
    message(FATAL_ERROR "${INPUT}: \"${name}\" must be an array")
  endif()
  string(JSON count LENGTH "${json}" ${name})
  if(NOT count EQUAL 26)
    message(FATAL_ERROR "${INPUT}: \"${name}\" has ${count} entries, not 26")
  endif()
  set(values "")
  foreach(i RANGE 25)
    string(JSON value GET "${json}" ${name} ${i})
    if(NOT value MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${INPUT}: ${name}[${i}] = ${value} is not a whole number")
    endif()
    list(APPEND values ${value})
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

read_table(permutation permutation)
read_table(mask mask)

set(identity TRUE)
foreach(i RANGE 25)
  list(GET permutation ${i} value)
  if(value GREATER 25)
    message(FATAL_ERROR "${INPUT}: permutation[${i}] = ${value} is not in 0..25")
  endif()
  list(FIND permutation ${value} first)
  if(NOT first EQUAL i)
    message(FATAL_ERROR "${INPUT}: permutation holds ${value} twice")
  endif()
  if(NOT value EQUAL i)
    set(identity FALSE)
  endif()
  list(GET mask ${i} value)
  if(value LESS 1 OR value GREATER 255)
    message(FATAL_ERROR "${INPUT}: mask[${i}] = ${value} is not in 1..255")
  endif()
endforeach()
if(identity)
  message(FATAL_ERROR "${INPUT}: the permutation must not be the identity")
endif()

list(JOIN permutation ", " permutation_text)
list(JOIN mask ", " mask_text)
set(header "// Generated from ${INPUT} by cmake; edit that file, not this one.
#pragma once

namespace vctScrambleTables
{
constexpr int BLOCK_SIZE = 26;
// Entry j: where byte j of a block goes.
constexpr unsigned char PERMUTATION[BLOCK_SIZE] = {${permutation_text}};
constexpr unsigned char MASK[BLOCK_SIZE] = {${mask_text}};
}
")
# Only a real change touches the file, so that an unchanged table rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
