# Tests of the type shapes and the code, table and query generators.
tl_convert_test(tl-convert-type-shape-tests tests/type_shape_test.cpp)
tl_convert_test(tl-convert-generator-tests
  tests/typescript_test.cpp tests/json_schema_test.cpp tests/go_test.cpp tests/java_test.cpp
  tests/table_query_test.cpp)
# Runs tsc, javac, go vet and a JSON Schema validator as real processes.
tl_convert_test(tl-convert-generator-compile-tests tests/generator_compile_test.cpp)
set_tests_properties(tl-convert-generator-compile-tests PROPERTIES LABELS no-sanitize TIMEOUT 300)
