# The calculation engine: journal, the run, the distribution of hours and of costs.
target_sources(kov_engine PRIVATE
  calc/CalcTypes.h
  calc/CalcProgressTicker.cpp calc/CalcProgressTicker.h
  calc/BulkInsert.cpp calc/BulkInsert.h
  calc/PeriodQuery.cpp calc/PeriodQuery.h
  calc/CalcJournal.cpp calc/CalcJournal.h
  calc/HoursShares.cpp calc/HoursShares.h
  calc/CostShares.cpp calc/CostShares.h
  calc/NonCoreStaff.cpp calc/NonCoreStaff.h
  calc/HoursDistribution.cpp calc/HoursDistribution.h
  calc/CostDistribution.cpp calc/CostDistribution.h
  calc/CalcRun.cpp calc/CalcRun.h
)
