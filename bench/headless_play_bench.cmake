# In the tests: the first and the last level (SCOOP_BENCH_SECONDS shortens the play).
set(bench_smoke_args "--benchmark_filter=/(0|23)/")
