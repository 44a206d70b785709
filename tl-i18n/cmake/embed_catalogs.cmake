# Writes a C++ source that holds the catalogue files as raw string literals.
# Run with: cmake -DOUTPUT=<file.cpp> -DCATALOG_DIR=<dir> -P embed_catalogs.cmake
# The order of the table is the order in which Catalog::load parses them.
set(entries "ZhCn=zh-CN" "ZhTw=zh-TW" "EnUs=en-US")
set(delimiter "tl_catalog")
set(body "")
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 enumerator)
  list(GET parts 1 code)
  set(path "${CATALOG_DIR}/${code}.json")
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the raw-string delimiter )${delimiter}\"")
  endif()
  string(APPEND body "    {Locale::${enumerator}, R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(source "// Generated from tl-i18n/catalogs/*.json at build time; do not edit.
#include \"tl/i18n/catalog.hpp\"

namespace tl::i18n {
namespace {

const CatalogText kCatalogs[] = {
${body}};

}  // namespace

std::span<const CatalogText> embedded_catalogs() { return kCatalogs; }

}  // namespace tl::i18n
")
# Only touch the output when it changes, so an unchanged catalogue rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
