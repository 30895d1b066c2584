// The help text of the More Information panel.
#include "editor/form1.h"

namespace editor {

const char* const kHelpText =
    "The link can be to a file, program, directory or internet site as \r\n"
    "follows:\r\n"
    "\r\n"
    "File: ===============================================\r\n"
    "\"\\directory\\file.doc\", or \"C:\\windows\\readme.txt\"\r\n"
    "\r\n"
    "Program: ===========================================\r\n"
    "\"\\directory\\program.exe\", or \"C:\\windows\\Notepad.exe\"\r\n"
    "\r\n"
    "Directory: ==========================================\r\n"
    "\"\\directory\\directory\\\", or \"C:\\windows\\\", even \"C:\\windows\"\r\n"
    "\r\n"
    "Internet Site: ========================================\r\n"
    "\"http://www.example.com\", or \"http://www.example.com/page.html\"\r\n"
    "\r\n"
    "+++---------+++---------+++---------+++---------+++---------+++\r\n"
    "Do not include the inverted commas (\") when entering links.\r\n"
    "\r\n"
    "The absence of the drive (eg C:) means that the link is to the CD.\r\n"
    "\r\n"
    "Slash directions above should be followed. These are Operating System \"backslashes\" not internet style \"forward slashes\".\r\n"
    "\r\n"
    "Trailing slashes on directory links do not matter.\r\n"
    "\r\n"
    "Please see Readme.txt for complete information and instructions on the use of this software.\r\n"
    "\r\n"
    "Please visit the Velmora web site for news and updates:\r\n"
    "http://www.example.com/velmora/\r\n";

}  // namespace editor
