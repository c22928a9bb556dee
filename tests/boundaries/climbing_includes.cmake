# The include directories of the targets decide what each folder may include, but a quoted
# include is looked up beside the including file first, so one that climbs out of its folder
# ("../win16/kernel/file.h") would reach any header unseen. No source of the host program, the
# saver module or the layer names a file so.
#   cmake -DROOT=<source folder> -P climbing_includes.cmake
set(folders app win16 saver shell password dib config resources)
set(found "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp"
       "${ROOT}/${folder}/*.inc")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\.[/\\\\]")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      string(APPEND found "${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder:\n${found}")
endif()
