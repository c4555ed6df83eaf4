target_sources(kov_ui PRIVATE
  forms/CommonActions.cpp forms/CommonActions.h
  forms/Icons.cpp forms/Icons.h
  forms/Skins.cpp forms/Skins.h
  forms/GeometryStore.cpp forms/GeometryStore.h
  forms/DesktopMessages.cpp forms/DesktopMessages.h
  forms/KovGrid.cpp forms/KovGrid.h
  forms/Uabstr.cpp forms/Uabstr.h
  forms/Uabstrspr.cpp forms/Uabstrspr.h
  forms/Uabstrspred.cpp forms/Uabstrspred.h
  forms/Launchers.h
  forms/Fields.cpp forms/Fields.h
  forms/DateField.cpp forms/DateField.h
  forms/NumberDelegate.cpp forms/NumberDelegate.h
  forms/GridFooter.cpp forms/GridFooter.h
)
