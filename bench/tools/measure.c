/* Runs one program and reports what it cost, from Linux: wall time, peak resident set and CPU.

     measure PROGRAM [ARGUMENT...]

   Prints one line on standard error once the program has ended:
     measure: exit=N wall_ns=N maxrss_kb=N user_us=N system_us=N
   A small program of its own, because the peak resident set that Linux reports for a process
   includes what its parent held when it was forked: started from the benchmark's Python
   runner, wine64 would report the runner's memory. Here the measured program is forked from
   this small process. Exit code: that of the program, 127 when it could not be started. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: measure PROGRAM [ARGUMENT...]\n", stderr);
    return 127;
  }
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
  clock_gettime(CLOCK_MONOTONIC, &end);
  const long long wall = (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fprintf(stderr, "measure: exit=%d wall_ns=%lld maxrss_kb=%ld user_us=%lld system_us=%lld\n", code, wall,
          usage.ru_maxrss, (long long)usage.ru_utime.tv_sec * 1000000 + usage.ru_utime.tv_usec,
          (long long)usage.ru_stime.tv_sec * 1000000 + usage.ru_stime.tv_usec);
  return code;
}
