#!/usr/bin/env bash
# Restores the WebView2 SDK (NuGet package Microsoft.Web.WebView2, one pinned version) with the
# machine's .NET SDK into build/webview2; build/webview2/sdk points at the package's folder
# (header in build/native/include, loader DLL in build/native/x64). Nothing of it is committed.
# Does nothing when that version is already there. Exits 3 when there is no `dotnet`.
set -euo pipefail
cd "$(dirname "$0")/.."
version=1.0.2903.40
out=build/webview2
sdk=$out/packages/microsoft.web.webview2/$version

if [ -f "$sdk/build/native/include/WebView2.h" ] && [ "$(readlink "$out/sdk")" = "${sdk#"$out"/}" ]; then
  exit 0
fi
if ! command -v dotnet >/dev/null; then
  echo "restore-webview2: no .NET SDK (dotnet) on this machine; the WebView2 SDK is not restored" >&2
  exit 3
fi
echo "restore-webview2: restoring Microsoft.Web.WebView2 $version"
mkdir -p "$out/project"
# A project whose only job is to download the package: PackageDownload fetches it without
# referencing it from any code.
cat >"$out/project/webview2-sdk.csproj" <<CSPROJ
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>netstandard2.0</TargetFramework>
  </PropertyGroup>
  <ItemGroup>
    <PackageDownload Include="Microsoft.Web.WebView2" Version="[$version]" />
  </ItemGroup>
</Project>
CSPROJ
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
dotnet restore "$out/project/webview2-sdk.csproj" --packages "$out/packages" >"$out/restore.log" 2>&1 \
  || { cat "$out/restore.log" >&2; exit 1; }
[ -f "$sdk/build/native/include/WebView2.h" ] \
  || { echo "restore-webview2: the package has no build/native/include/WebView2.h" >&2; exit 1; }
ln -sfn "${sdk#"$out"/}" "$out/sdk"
