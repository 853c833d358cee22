# Copies the templates into the program folder's "Шаблоны". A template that is
# there already is replaced only while it is byte for byte one of the versions
# shipped before (templates/shipped-sha256.txt): a template a user changed is
# never overwritten. Run as: cmake -DSRC=<templates> -DDST=<folder> -P this file.
file(MAKE_DIRECTORY "${DST}")
file(STRINGS "${SRC}/shipped-sha256.txt" shipped ENCODING UTF-8)
file(GLOB templates RELATIVE "${SRC}" "${SRC}/*.xlsx" "${SRC}/*.docx")
foreach(name IN LISTS templates)
  set(target "${DST}/${name}")
  if(EXISTS "${target}")
    file(SHA256 "${SRC}/${name}" new_hash)
    file(SHA256 "${target}" old_hash)
    if(old_hash STREQUAL new_hash)
      continue()
    endif()
    list(FIND shipped "${old_hash}  ${name}" known)
    if(known EQUAL -1)
      message(STATUS "Template ${name} was changed in the program folder: left as it is")
      continue()
    endif()
  endif()
  file(COPY_FILE "${SRC}/${name}" "${target}")
endforeach()
