-- Where the figures of a calculation come from.
--
-- zatsrc: the workbook rows behind each imported cost line (zatr1c): the file, its sheet and row, and the
-- row's own amount and quantity. A line merged from several rows keeps one row here per sheet row; lines
-- written before this table (or by hand) have none. The rows go with their line.
create table zatsrc (
  fd     date not null,
  kodr   integer not null,
  usl    integer not null,
  kosg   integer not null,
  kvd    integer not null,
  kodst  integer not null,
  kodmat integer not null,
  fname  varchar(255),
  sheet  varchar(100),
  nrow   integer not null,
  summa  double precision,
  vol    double precision,
  constraint zatsrc_line foreign key (fd, kodr, usl, kosg, kvd, kodst, kodmat)
    references zatr1c (fd, kodr, usl, kosg, kvd, kodst, kodmat) on delete cascade on update cascade
);

-- Each accrual keeps the payroll base file and the number of the record it was read from.
alter table zpusl add srcf varchar(255);
alter table zpusl add srcr integer;

-- The log is searched by kind and row when the origin of an employee's hours is asked for.
create index chglog_kind_what on chglog (kind, what);
-- A table is usable only once its creation is committed.
commit;

set term ^ ;

-- What the log says of one employee's hours over fd1..fd2: the entries of each of his hours rows, then
-- every payroll import. The work account may not read the log; this is the part of it a calculation's
-- reader needs to tell where hours came from. Each row's entries are found by its exact name on the index.
create procedure kov_hours_log (kp integer, fd1 date, fd2 date)
returns (id bigint, tm timestamp, usr varchar(30), kind varchar(30), what varchar(200), aft varchar(500))
as
  declare fd date;
  declare usl integer;
  declare name varchar(200);
begin
  for select fd, usl from mtusl where kp = :kp and fd >= :fd1 and fd <= :fd2 into :fd, :usl do
  begin
    select name from kov_row_name(:kp, :fd, :usl) into :name;
    for select id, tm, usr, kind, what, aft from chglog where kind = 'часы' and what = :name
        into :id, :tm, :usr, :kind, :what, :aft do
      suspend;
  end
  for select id, tm, usr, kind, what, aft from chglog where kind = 'импорт' and what starting with 'зарплата'
      into :id, :tm, :usr, :kind, :what, :aft do
    suspend;
end^

set term ; ^

grant select on chglog to procedure kov_hours_log;
grant select on mtusl to procedure kov_hours_log;
grant execute on procedure kov_row_name to procedure kov_hours_log;
grant execute on procedure kov_hours_log to ADM_KOV, USR_KOV;
grant all on zatsrc to ADM_KOV, USR_KOV;
