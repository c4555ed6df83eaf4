target_sources(kov_engine PRIVATE
  core/Db.cpp core/Db.h
  core/Ucompar.h
  core/IniFile.cpp core/IniFile.h
  core/ConnectionConfig.cpp core/ConnectionConfig.h
  core/PasswordHash.cpp core/PasswordHash.h
  core/LoginCheck.cpp core/LoginCheck.h
  core/UserAccounts.cpp core/UserAccounts.h
  core/DatabaseCreator.cpp core/DatabaseCreator.h
)
target_sources(kov_ui PRIVATE
)
target_sources(kov_engine PRIVATE core/Connections.h)
target_sources(kov_ui PRIVATE
  core/Udm.cpp core/Udm.h
  core/Uenter.cpp core/Uenter.h
  core/Umain.cpp core/Umain.h
  core/MainPicture.cpp core/MainPicture.h
  core/KovApplication.cpp core/KovApplication.h
)
