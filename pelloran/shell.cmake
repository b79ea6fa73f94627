# Application shell, window-free part: settings records and files, users and passwords, page unlocking,
# instance numbering. Built into both programs' core and natively. (systeminstanceprobe.cpp, which asks
# Windows for window titles, is window code and goes into the Windows GUI library.)
list(APPEND CORE_SOURCES
  sha256.cpp
  passwordhash.cpp
  settingsfile.cpp
  shellpaths.cpp
  globalpararecord.cpp
  toolbarpararecord.cpp
  lastsetrecord.cpp
  userrights.cpp
  userrecord.cpp
  usertable.cpp
  installsettings.cpp
  loginskip.cpp
  lastloginuser.cpp
  userlogin.cpp
  useradmin.cpp
  serverconfiglist.cpp
  titlenamefile.cpp
  pagepasswordtable.cpp
  pagepasswordsetting.cpp
  pageunlocktable.cpp
  instancecounter.cpp)
