/* What the Windows SDK gives a Subversion build and MinGW-w64 does not. */
#include <windows.h>

/* The arguments reach svn.exe exactly as its caller wrote them: the C runtime does not expand
   '*', '?' or '[' in a path such as "C:\clinic [2]\data" against the disk, as the SDK's runtime
   does not either. */
int _dowildcard = 0;

/* The SDK's uuid.lib has this interface identifier of the MLang code-page converter, which the
   client uses for character sets that are not code pages; MinGW's libuuid lacks it. */
const GUID IID_IMultiLanguage = {
    0x275c23e1, 0x3747, 0x11d0, {0x9f, 0xea, 0x00, 0xaa, 0x00, 0x3f, 0x86, 0x46}};
