# The models' benchmarks. The step kernels need only the core.
add_executable(models_kernel_bench models_kernel_bench.cpp)
target_link_libraries(models_kernel_bench PRIVATE vantrel_core benchmark::benchmark)

# Whole runs on the Qt canvases with the Qt event pump.
add_executable(models_run_bench models_run_bench.cpp)
target_link_libraries(models_run_bench PRIVATE vantrel_qt benchmark::benchmark)
