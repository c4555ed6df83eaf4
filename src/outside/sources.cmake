target_sources(kov_engine PRIVATE
  outside/Rounding.cpp outside/Rounding.h
  outside/ByteOrder.cpp outside/ByteOrder.h
  outside/CodePage866.cpp outside/CodePage866.h
  outside/WorkbookModel.cpp outside/WorkbookModel.h
  outside/XlsxWriter.cpp outside/XlsxWriter.h
  outside/XlsxReader.cpp outside/XlsxReader.h
)
