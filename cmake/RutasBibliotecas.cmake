# Checks the library search path (RUNPATH or RPATH) of every program and
# library of a build: each entry must start at the binary's own folder
# ($ORIGIN). An empty entry is the current directory, so libraries would be
# looked for, and loaded, from wherever the program was started; an absolute
# one ties the binary to one place. Lists each bad entry and fails.
#
#   cmake -DCARPETA=<build folder> -DREADELF=<readelf> -P cmake/RutasBibliotecas.cmake
#
# It looks at the folder itself and at its qml/<module>/, tests/, bench/ and
# rutas_ajenas/ folders, where the build puts binaries.
cmake_minimum_required(VERSION 3.25)

if(NOT CARPETA OR NOT IS_DIRECTORY "${CARPETA}")
  message(FATAL_ERROR "Falta -DCARPETA=<carpeta de compilación>")
endif()
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()

file(GLOB candidatos LIST_DIRECTORIES false
  "${CARPETA}/*" "${CARPETA}/qml/*/*" "${CARPETA}/tests/*" "${CARPETA}/bench/*" "${CARPETA}/rutas_ajenas/*")
set(revisados 0)
set(fallas)
foreach(archivo ${candidatos})
  file(READ "${archivo}" cabecera LIMIT 4 HEX)
  if(NOT cabecera STREQUAL "7f454c46")
    continue()
  endif()
  math(EXPR revisados "${revisados} + 1")
  execute_process(COMMAND "${READELF}" -d "${archivo}" OUTPUT_VARIABLE dinamica RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    list(APPEND fallas "${archivo}: readelf falló")
    continue()
  endif()
  string(REGEX MATCHALL "\\((RUNPATH|RPATH)\\)[^\n]*\\[[^]\n]*\\]" rutas "${dinamica}")
  foreach(ruta ${rutas})
    string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" lista "${ruta}")
    get_filename_component(nombre "${archivo}" NAME)
    # foreach keeps the empty entries this looks for, but sees none in a
    # path that is all empty.
    if(lista STREQUAL "")
      list(APPEND fallas "${nombre}: entrada vacía (la carpeta actual) en []")
    endif()
    string(REPLACE ":" ";" entradas "${lista}")
    foreach(entrada IN LISTS entradas)
      if(entrada STREQUAL "")
        list(APPEND fallas "${nombre}: entrada vacía (la carpeta actual) en [${lista}]")
      elseif(NOT entrada MATCHES "^\\$ORIGIN(/|$)")
        list(APPEND fallas "${nombre}: ruta absoluta ${entrada} en [${lista}]")
      endif()
    endforeach()
  endforeach()
endforeach()

if(revisados EQUAL 0)
  message(FATAL_ERROR "No hay programas ni bibliotecas en ${CARPETA}")
endif()
if(fallas)
  list(JOIN fallas "\n" texto)
  message(FATAL_ERROR "Rutas de búsqueda de bibliotecas fuera de su carpeta:\n${texto}")
endif()
message(STATUS "${revisados} programas y bibliotecas buscan sus bibliotecas sólo junto a sí")
