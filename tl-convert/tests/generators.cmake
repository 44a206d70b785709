# Tests of the type shapes and the code, table and query generators.
tl_convert_test(tl-convert-type-shape-tests tests/type_shape_test.cpp)
tl_convert_test(tl-convert-generator-tests
  tests/typescript_test.cpp tests/json_schema_test.cpp tests/go_test.cpp tests/java_test.cpp
  tests/table_query_test.cpp)
