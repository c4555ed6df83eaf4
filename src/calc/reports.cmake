# The two workbook reports of a calculation.
target_sources(kov_engine PRIVATE
  calc/ServiceColumns.cpp calc/ServiceColumns.h
  calc/ReportFile.cpp calc/ReportFile.h
  calc/CostReport.cpp calc/CostReport.h
  calc/HoursReport.cpp calc/HoursReport.h
)
