// Preloaded into the program by a test: the Nth call of rename (N from ZANTO_TEST_KILL_AT_RENAME)
// kills the process with SIGKILL before that rename is made, as a stop at that moment would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

int rename(const char* from, const char* to) {
    static int calls;
    const char* at = getenv("ZANTO_TEST_KILL_AT_RENAME");
    if (at && ++calls == atoi(at)) raise(SIGKILL);
    void* symbol = dlsym(RTLD_NEXT, "rename");
    int (*next)(const char*, const char*);
    memcpy(&next, &symbol, sizeof next);
    return next(from, to);
}
