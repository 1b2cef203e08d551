; The tsbox installer: for the current user alone, needing no administrator. It puts the two
; programs under the user's profile (%LOCALAPPDATA%\Programs\tsbox), a Start-menu entry, and an
; uninstaller registered under the user's own uninstall key; it touches nothing else.
; Silent with /S. Built by tools/windows-build.sh:
;   makensis -DVERSION=1.0.0 -DBUILD=build-windows -DOUTFILE=... console/win32/tsbox.nsi
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define APP "tsbox"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${BUILD}/console/win32/tsbox.ico"
UninstallIcon "${BUILD}/console/win32/tsbox.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "see LICENSE"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "tsbox"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${BUILD}/tsbox.exe"
    File "${BUILD}/tsbox-script.exe"
    File "${BUILD}/package/README.txt"
    !ifdef WITH_LICENSE
    File "${BUILD}/package/LICENSE.txt"
    !endif
    !ifdef WITH_FONT_LICENSE
    File "${BUILD}/package/LICENSE-font.txt"
    !endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\tsbox.exe" "" "$INSTDIR\tsbox.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tsbox.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${APP}.lnk"
    Delete "$INSTDIR\tsbox.exe"
    Delete "$INSTDIR\tsbox-script.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\LICENSE-font.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
