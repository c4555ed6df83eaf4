target_sources(kov_engine PRIVATE
  service/Uservice.h service/MessageSink.h
  service/Messages.cpp service/Messages.h
)
