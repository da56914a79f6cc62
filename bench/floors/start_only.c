/* The floor under the floors: a program that starts and ends at once, doing nothing. What is
   left of a run's time after this is the work itself. */
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  return 0;
}
