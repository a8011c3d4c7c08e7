/* Build configuration of the Windows client: 64-bit, MinGW-w64, repository access over
   ra_serf only, no translations. */
#ifndef SVN_PRIVATE_CONFIG_H
#define SVN_PRIVATE_CONFIG_H

#define SVN_BUILD_HOST "x86_64-pc-linux-gnu"
#define SVN_BUILD_TARGET "x86_64-w64-mingw32"

#define SVN_PATH_LOCAL_SEPARATOR '\\'
#define SVN_NULL_DEVICE_NAME "nul"
#define SVN_BINDIR "C:/Program Files/Subversion/bin"
#define DEFAULT_FS_TYPE "fsfs"
#define DEFAULT_HTTP_LIBRARY "serf"
#define SVN_APR_INT64_T_PYCFMT "l"

/* No message catalogue is consulted, so each of these hands its text back unchanged. N_ and U_ add
   no parentheses, so a literal passed through them can still be joined to a neighbouring one. */
#define N_(x) x
#define U_(x) x
#define PACKAGE_NAME "subversion"
#define _(x) (x)
/* Only n == 1 takes x1; 0 takes x2, as 2 does. */
#define Q_(x1, x2, n) (((n) == 1) ? x1 : x2)
#define gettext(x) (x)
#define dgettext(domain, x) (x)

#define SVN__FORCE_INLINE APR_INLINE
#define SVN__PREVENT_INLINE __attribute__((noinline))
/* The !! turns a flag test yielding 4 into the expected 1. */
#define SVN__PREDICT_TRUE(x) __builtin_expect(!!(x), 1)
#define SVN__PREDICT_FALSE(x) __builtin_expect(!!(x), 0)
#define SVN_UNUSED(v) ((void)(v))

#define HAVE_STDINT_H
#define HAVE_STDBOOL_H

#endif

#ifdef SVN_WANT_BDB
#define APU_WANT_DB
#include <apu_want.h>
#endif
