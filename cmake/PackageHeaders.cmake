# Run by cpack once it has written the package. CPack takes the owner, group and mode
# of the .deb's three members from its temporary files, so from the builder and the
# umask; they get what dpkg-deb gives them, root and 0644, so that who built the
# package under which umask leaves no trace. (perl comes with dpkg-dev, which the
# package's dependency scan needs anyway.)
find_program(ZELVORA_PERL perl REQUIRED)
set(rewrite_headers [[
open(my $deb, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!\n";
my $magic;
read($deb, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
my $offset = 8;
while (read($deb, my $header, 60) == 60) {
    my $size = substr($header, 48, 10) + 0;
    substr($header, 28, 20) = sprintf("%-6s%-6s%-8s", 0, 0, 100644);
    seek($deb, $offset, 0) and print $deb $header or die "$ARGV[0]: $!\n";
    $offset += 60 + $size + $size % 2;
    seek($deb, $offset, 0) or die "$ARGV[0]: $!\n";
}
close($deb) or die "$ARGV[0]: $!\n";
]])
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        execute_process(COMMAND "${ZELVORA_PERL}" -e "${rewrite_headers}" "${package}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
