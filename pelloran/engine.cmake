# The channel engine (frame rings, channel table, configuration readers, reception and sending, signal
# access, parameter buttons and rules, logs): window-free, built into both programs and natively.
list(APPEND CORE_SOURCES
  canbuffer.cpp
  channelmanager.cpp
  commonfunc.cpp
  configlinereader.cpp
  configsections.cpp
  findseparators.cpp
  linefields.cpp
  mainchannelconfig.cpp
  nameindex.cpp
  signalbits.cpp
  textnumber.cpp
  tickcount.cpp
)
