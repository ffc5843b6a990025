/* Loaded into qemu's 32-bit guest before Wine: it mends what qemu's user mode answers unlike the kernel. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <linux/sockios.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <ucontext.h>

/* qemu hands a SIGSEGV handler a context whose trap number is -1, where Wine needs the processor's: 14 to handle a
 * page fault, 13 for a general protection fault. */
static void (*wineHandler)(int, siginfo_t*, void*);

static void withTrapNumber(int signal, siginfo_t* info, void* context) {
  greg_t* registers = ((ucontext_t*)context)->uc_mcontext.gregs;
  if (registers[REG_TRAPNO] == -1) {
    registers[REG_TRAPNO] = info->si_code == SI_KERNEL ? 13 : 14;
  }
  wineHandler(signal, info, context);
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
  int (*next)(int, const struct sigaction*, struct sigaction*) = dlsym(RTLD_NEXT, "sigaction");
  struct sigaction wrapped;
  if (signal == SIGSEGV && action && (action->sa_flags & SA_SIGINFO) && action->sa_sigaction != withTrapNumber) {
    wrapped = *action;
    wineHandler = action->sa_sigaction;
    wrapped.sa_sigaction = withTrapNumber;
    action = &wrapped;
  }
  return next(signal, action, old);
}

/* qemu passes no ethtool request on and answers "not a terminal", which libpcap takes for a broken adapter, and so it
 * lists no adapter at all wherever there is one besides loopback. The kernel says "not supported" for a driver that
 * cannot tell, which libpcap accepts. */
int ioctl(int file, unsigned long request, ...) {
  int (*next)(int, unsigned long, void*) = dlsym(RTLD_NEXT, "ioctl");
  va_list rest;
  va_start(rest, request);
  void* argument = va_arg(rest, void*);
  va_end(rest);
  const int result = next(file, request, argument);
  if (result == -1 && request == SIOCETHTOOL && errno == ENOTTY) {
    errno = EOPNOTSUPP;
  }
  return result;
}

/* What Wine starts natively, such as its server, must not be handed a 32-bit library. */
__attribute__((constructor)) static void forget(void) { unsetenv("LD_PRELOAD"); }
