/* Loaded into qemu's 32-bit guest before Wine. qemu hands a SIGSEGV handler a context whose trap number is -1, where
 * Wine needs the processor's: 14 to handle a page fault, 13 for a general protection fault. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <ucontext.h>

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

/* What Wine starts natively, such as its server, must not be handed a 32-bit library. */
__attribute__((constructor)) static void forget(void) { unsetenv("LD_PRELOAD"); }
