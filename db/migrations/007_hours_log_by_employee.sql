-- An employee's hours log (kov_hours_log) found his hours rows through the index over every employee's
-- months (fd) and read most of it for a period of several months. Read through the employee's key alone,
-- as the sources' own statements do: `fd + 0` keeps the month out of the index choice.
set term ^ ;

alter procedure kov_hours_log (kp integer, fd1 date, fd2 date)
returns (id bigint, tm timestamp, usr varchar(30), kind varchar(30), what varchar(200), aft varchar(500))
as
  declare fd date;
  declare usl integer;
  declare name varchar(200);
begin
  for select fd, usl from mtusl where kp = :kp and fd + 0 >= :fd1 and fd + 0 <= :fd2 into :fd, :usl do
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
