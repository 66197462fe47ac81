# The core includes nothing above it. Every #include of a .h or .cpp in the
# core folder must name a header of the core itself, of Qt, of QCoro or of the
# standard library; never one of VelocaraInventario/api/, a subsystem folder,
# app/ or Varteko/. Lists each include that breaks this and fails.
#
#   cmake -DRAIZ=<project root> [-DNUCLEO=<folder>] -P cmake/InclusionesNucleo.cmake
#
# NUCLEO defaults to RAIZ/VelocaraInventario/nucleo (the tests also point it
# at a folder of headers that do break it).
cmake_minimum_required(VERSION 3.25)

if(NOT RAIZ)
  message(FATAL_ERROR "Falta -DRAIZ=<raíz del proyecto>")
endif()
if(NOT NUCLEO)
  set(NUCLEO ${RAIZ}/VelocaraInventario/nucleo)
endif()
get_filename_component(NUCLEO ${NUCLEO} ABSOLUTE)
if(NOT IS_DIRECTORY ${NUCLEO})
  message(FATAL_ERROR "No existe la carpeta del núcleo: ${NUCLEO}")
endif()

# What lies above the core: every folder of VelocaraInventario/ but the core's,
# and the workshop module. Each of their headers is known by its name and by
# its path from its folder's parent ("api/Paginado.h", "modelo/Dinero.h").
set(carpetas_arriba)
file(GLOB _hijas LIST_DIRECTORIES true ${RAIZ}/VelocaraInventario/*)
foreach(_hija ${_hijas})
  if(IS_DIRECTORY ${_hija} AND NOT _hija STREQUAL "${RAIZ}/VelocaraInventario/nucleo")
    list(APPEND carpetas_arriba ${_hija})
  endif()
endforeach()
list(APPEND carpetas_arriba ${RAIZ}/Varteko)

set(nombres_arriba)
set(prefijos_arriba Varteko)
foreach(_carpeta ${carpetas_arriba})
  get_filename_component(_nombre ${_carpeta} NAME)
  list(APPEND prefijos_arriba ${_nombre})
  file(GLOB_RECURSE _encabezados RELATIVE ${_carpeta} ${_carpeta}/*.h)
  foreach(_encabezado ${_encabezados})
    get_filename_component(_solo ${_encabezado} NAME)
    get_filename_component(_subcarpeta ${_encabezado} DIRECTORY)
    list(APPEND nombres_arriba ${_solo} ${_nombre}/${_encabezado})
    if(_subcarpeta)
      list(APPEND nombres_arriba ${_encabezado})
      string(REGEX REPLACE "/.*" "" _primera ${_subcarpeta})
      list(APPEND prefijos_arriba ${_primera})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES nombres_arriba)
list(REMOVE_DUPLICATES prefijos_arriba)

file(GLOB_RECURSE fuentes RELATIVE ${NUCLEO} ${NUCLEO}/*.h ${NUCLEO}/*.cpp)
list(SORT fuentes)
if(NOT fuentes)
  message(FATAL_ERROR "El núcleo (${NUCLEO}) no tiene fuentes")
endif()
set(faltas)
foreach(fuente ${fuentes})
  file(STRINGS ${NUCLEO}/${fuente} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(linea ${lineas})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" incluido "${linea}")
    # A header of the core itself, from beside the file or from the core's root.
    get_filename_component(_junto ${NUCLEO}/${fuente} DIRECTORY)
    if(EXISTS ${_junto}/${incluido} OR EXISTS ${NUCLEO}/${incluido})
      if(NOT incluido MATCHES "\\.\\./")
        continue()
      endif()
    endif()
    string(REGEX REPLACE "/.*" "" _primera "${incluido}")
    get_filename_component(_solo "${incluido}" NAME)
    if(incluido MATCHES "\\.\\./" OR (incluido MATCHES "/" AND _primera IN_LIST prefijos_arriba)
       OR incluido IN_LIST nombres_arriba OR _solo IN_LIST nombres_arriba)
      list(APPEND faltas "  ${fuente}: ${linea}")
    endif()
  endforeach()
endforeach()

if(faltas)
  list(LENGTH faltas _cuantas)
  string(REPLACE ";" "\n" _lista "${faltas}")
  message(FATAL_ERROR "El núcleo incluye ${_cuantas} encabezado(s) de api/, de un subsistema, de app/ o de "
                      "Varteko/; su lugar está fuera del núcleo, o lo que necesita baja a él:\n${_lista}")
endif()
list(LENGTH fuentes _revisadas)
message(STATUS "Núcleo: ${_revisadas} archivos, ninguno incluye algo de arriba")
