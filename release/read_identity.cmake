# read_identity(FILE): the key=value lines of a build's identity.txt
# (release/identity.cmake) as variables identity_<key> of the caller:
# identity_version, identity_commit, identity_short, identity_modified,
# identity_time, identity_product_version.
function(read_identity file)
  file(STRINGS "${file}" lines)
  foreach(line ${lines})
    if(line MATCHES "^([a-z_]+)=(.*)$")
      set(identity_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
