# In the tests: the small cases only (building 10,000 pieces is slow under the sanitizers).
set(bench_smoke_args --benchmark_filter=/\(100|1000\)/)
