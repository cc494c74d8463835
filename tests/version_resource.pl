#!/usr/bin/perl
# Reads back the version resource of a Windows program, what Explorer shows under Properties >
# Details, and checks it against what the build says it must hold.
#
# Usage: perl version_resource.pl WRESTOOL PROGRAM VERSION NAME=VALUE...
#
# VERSION (1.2.3) must be the file and product version numbers; each NAME=VALUE a string of the
# resource, VALUE in UTF-8.
use strict;
use warnings;
use Encode qw(decode encode);

my ($wrestool, $program, $version, @expected) = @ARGV;
@expected or die "usage: $0 WRESTOOL PROGRAM VERSION NAME=VALUE...\n";

open my $pipe, '-|', $wrestool, '--extract', '--raw', '--type=version', $program
    or die "cannot run $wrestool: $!\n";
binmode $pipe;
my $resource = do { local $/; <$pipe> };
close $pipe or die "$wrestool found no version resource in $program\n";

my @faults;

# The fixed part: its signature, then the file and product versions as 16-bit numbers.
my $fixed = index $resource, pack('V', 0xFEEF04BD);
if ($fixed < 0) {
    push @faults, "no fixed version information";
} else {
    my (undef, undef, $file_ms, $file_ls, $product_ms, $product_ls) =
        unpack 'V6', substr($resource, $fixed, 24);
    my $number = sprintf '%d.%d.%d.%d', $file_ms >> 16, $file_ms & 0xFFFF, $file_ls >> 16, $file_ls & 0xFFFF;
    my $product = sprintf '%d.%d.%d.%d', $product_ms >> 16, $product_ms & 0xFFFF, $product_ls >> 16, $product_ls & 0xFFFF;
    push @faults, "file version $number, expected $version.0" if $number ne "$version.0";
    push @faults, "product version $product, expected $version.0" if $product ne "$version.0";
}

# The strings: UTF-16, each name then its value, both ended by a NUL and aligned on 32 bits.
my $text = decode('UTF-16LE', $resource);
for my $pair (@expected) {
    my ($name, $value) = split /=/, decode('UTF-8', $pair), 2;
    if ($text !~ /\Q$name\E\x00+([^\x00]*)\x00/) {
        push @faults, "no $name";
    } elsif ($1 ne $value) {
        push @faults, encode('UTF-8', "$name is \"$1\", expected \"$value\"");
    }
}

print map { "$_\n" } @faults;
exit(@faults ? 1 : 0);
