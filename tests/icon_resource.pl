#!/usr/bin/perl
# Checks that a Windows program shows the project's icon: the first icon group of its resources,
# the one Explorer and the taskbar show, must be the icon file, every size of it.
#
# Usage: perl icon_resource.pl WRESTOOL PROGRAM ICON
use strict;
use warnings;

my ($wrestool, $program, $icon) = @ARGV;
defined $icon or die "usage: $0 WRESTOOL PROGRAM ICON\n";

sub output {
    my @command = @_;
    open my $pipe, '-|', @command or die "cannot run $command[0]: $!\n";
    binmode $pipe;
    my $bytes = do { local $/; <$pipe> };
    close $pipe or die "@command failed\n";
    return $bytes;
}

# wrestool lists the resources in the order of the program's resource directory, Windows' order.
my ($first) = output($wrestool, '--list', '--type=group_icon', $program) =~ /--name=(\S+)/
    or die "$program carries no icon\n";
# wrestool rebuilds an icon file from the group and its images, and ends it with NULs of its own.
my $carried = output($wrestool, '--extract', '--type=group_icon', "--name=$first", $program);

open my $file, '<:raw', $icon or die "cannot read $icon: $!\n";
my $expected = do { local $/; <$file> };
close $file;

if (substr($carried, 0, length $expected) ne $expected
        || substr($carried, length $expected) !~ /\A\0*\z/) {
    die "the first icon of $program, $first, is not $icon\n";
}
