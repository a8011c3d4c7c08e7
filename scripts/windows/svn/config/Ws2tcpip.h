/* The sources name this header in the Windows SDK's spelling; MinGW's is lower case. */
#include <ws2tcpip.h>
